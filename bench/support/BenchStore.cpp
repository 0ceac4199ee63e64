/*
 * Builds every reply a signed-in program asks of the store before the server starts: a catalogue
 * of `cabinets` products, one category listing them all, a fixed discount and eight compressed
 * information files. It then serves them from an httplib server on a loopback port the system
 * picks. All built replies live in the Server struct, which the handlers reach through a reference
 * and only read while answering. The constructor returns only once the server runs, so root() can
 * be handed to the program at once, and the destructor stops the server before joining its thread.
 */
#include "BenchStore.h"

#include <juce_graphics/juce_graphics.h>

#include <httplib.h>
#include <sys/socket.h>

#include <array>
#include <chrono>
#include <thread>

namespace zavori::bench
{
namespace
{
// Only eight information files are built, and they are shared: cabinet n is served file n % 8.
// Building the store therefore costs the same for 100 or 10,000 cabinets, while neighbouring
// cabinets still look different.
constexpr int pictureVariants = 8;

juce::String cabinetName(int i)
{
    // Names count from 1 so that each matches its product id. For example, i = 0 gives "Bench Cab
    // 1" with id 1, and the information-file routes read the number back from the name.
    return "Bench Cab " + juce::String(i + 1);
}

/** A cabinet as the demo store draws it: wood around a grille with speaker cones. */
juce::MemoryBlock cabinetPng(int width, int height, int variant, bool cones)
{
    juce::Image picture(juce::Image::RGB, width, height, true);
    {
        // The Graphics context is scoped so that its drawing is finished before the image is
        // encoded below.
        juce::Graphics g(picture);
        // The hue steps by an eighth per variant, so each of the eight files has its own wood
        // colour; variant 2 gives hue 0.25.
        g.fillAll(juce::Colour::fromHSV((float) variant / pictureVariants, 0.5f, 0.4f, 1.0f));
        // The grille inset is a sixteenth of the width but never under 4 pixels, which gives 12
        // for a 200-pixel picture and 18 for a 300-pixel one.
        const auto inside = picture.getBounds().reduced(juce::jmax(4, width / 16));
        g.setColour(juce::Colour(0xff1c1c1e));
        g.fillRect(inside);
        if (cones)
            for (int k = 0; k < 1 + variant % 4; ++k)
            {
                // The grille is cut into 1 + variant % 4 equal cells with one cone each. For
                // variant 5 on a 200-wide picture, the inside is 176 wide, so there are two cells
                // 88 wide and the second is shifted right by 88.
                const auto cell = inside.withWidth(inside.getWidth() / (1 + variant % 4)).translated(k * inside.getWidth() / (1 + variant % 4), 0);
                g.setGradientFill(juce::ColourGradient(juce::Colour(0xff9696a0), cell.getCentre().toFloat(), juce::Colour(0xff3c3c42),
                                                       cell.getTopLeft().toFloat(), true));
                g.fillEllipse(cell.reduced(4).toFloat());
            }
    }
    juce::MemoryBlock png;
    juce::MemoryOutputStream out(png, false);
    juce::PNGImageFormat().writeImageToStream(picture, out);
    return png;
}

juce::String hexOf(const juce::MemoryBlock& data)
{
    // Group size 0 writes the bytes as one run of hex digits with no separators, two characters
    // per byte, so a 3,000-byte picture becomes 6,000 characters of its Data attribute.
    return juce::String::toHexString(data.getData(), (int) data.getSize(), 0);
}

/** A cabinet information file: the description with its pictures inside, zlib-compressed. */
std::string informationFile(int variant)
{
    // Four pictures are drawn anew for each variant; two of them get cones.
    const std::array<std::pair<const char*, juce::MemoryBlock>, 4> pictures { {
        { "Image", cabinetPng(200, 200, variant, true) },
        { "Image_t", cabinetPng(200, 100, variant, false) },
        { "Image_b", cabinetPng(200, 200, variant, false) },
        { "Image_c", cabinetPng(300, 200, variant, true) },
    } };
    juce::String xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Cab Version=\"2\" Size=\"6\" Open=\"0\" Instrument=\"0\" "
        << "Date=\"2024-05-01\" InfDate=\"2024-05-01\" Studio=\"Bench Studio\" OnSale=\"1\" Hauteur=\"200\" HauteurCm=\"76\" "
        << "OffsetY=\"200\" CrdMicX=\"58\" CrdMicY=\"58\" CrdMicX_b=\"100\" CrdMicY_b=\"100\">"
        << "<CabDsc>A cabinet of the bench store.</CabDsc><mics>";
    for (const char* mic : { "SM57", "MD421", "U87", "R121", "E906", "C414", "M160", "Blend" })
        xml << "<mic name=\"" << mic << "\"/>";
    xml << "</mics><catgs><catg name=\"Bench\"/></catgs>";
    // Each picture goes in as an element of its own name, with its hex bytes in Data.
    for (const auto& [element, png] : pictures)
        xml << "<" << element << " Data=\"" << hexOf(png) << "\"/>";
    xml << "</Cab>";

    juce::MemoryBlock compressed;
    {
        // The compressor is scoped so that its destructor flushes the last compressed bytes into
        // the block before the block is copied out.
        juce::MemoryOutputStream out(compressed, false);
        juce::GZIPCompressorOutputStream zlib(out);
        zlib.writeText(xml, false, false, nullptr);
    }
    return std::string((const char*) compressed.getData(), compressed.getSize());
}
} // namespace

// Holds everything the handlers read. It lives behind a unique_ptr, so its address stays fixed and
// the reference captured by the handlers stays valid until the destructor has joined the server
// thread.
struct BenchStore::Server
{
    httplib::Server http;
    std::string catalogue, categories;
    std::array<std::string, pictureVariants> informationFiles;
    std::thread thread;
    int port = 0;
    int listening = -1;
};

BenchStore::BenchStore(int cabinets) : server(std::make_unique<Server>()), count(cabinets)
{
    auto& s = *server;
    // One pass builds both the products and the category's id attributes. Cabinet i becomes
    // attribute c<i> with value i + 1, the same id as its product.
    juce::String products, ids;
    for (int i = 0; i < cabinets; ++i)
    {
        products << "<p name=\"" << cabinetName(i) << "\" id=\"" << (i + 1) << "\" onSale=\"1\" cabBought=\"0\" cabSize=\"4x12\" "
                 << "cabRate=\"3.5\" rated=\"0\" cabPrice=\"9.90\" infDate=\"2024-05-01\"/>";
        ids << " c" << i << "=\"" << (i + 1) << "\"";
    }
    s.catalogue = ("<s><taxRate value=\"20\"/><products>" + products + "</products></s>").toStdString();
    // A single category holds every cabinet as not bought, with an empty bought list.
    s.categories = ("<c><category catID=\"1\" catName=\"Bench\" catDescription=\"Every cabinet\"><cabsNotBought" + ids
                    + "/><cabsBought/></category></c>")
                       .toStdString();
    for (int v = 0; v < pictureVariants; ++v)
        s.informationFiles[(size_t) v] = informationFile(v);

    // Answers by the opt parameter; any option not listed below gets the version string.
    s.http.Get("/modules/qlLicenses/api.php", [&s](const httplib::Request& request, httplib::Response& response) {
        const auto option = request.get_param_value("opt");
        // Answering true here is what lets any account sign in.
        if (option == "iul")
            response.set_content("true", "text/plain");
        else if (option == "lic")
            response.set_content(s.catalogue, "text/xml");
        else if (option == "glct")
            response.set_content(s.categories, "text/xml");
        else if (option == "gpi")
            response.set_content("<d><discount discountID=\"1\" discountName=\"Three\" discountPriority=\"1\" "
                                 "discountQuantity=\"3\" discountPercent=\"10\"/></d>",
                                 "text/xml");
        else if (option == "gcv")
            response.set_content("1.0", "text/plain");
        else if (option == "gmv")
            response.set_content("1", "text/plain");
        else
            response.set_content("4.0.3", "text/plain");
    });
    // The update service answers with an empty list, so nothing is offered for update.
    s.http.Get("/modules/qlLicenses/update.php", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quorle></quorle>", "text/xml");
    });
    // Two routes serve the same files: one matches the name with its spaces encoded as %20, the
    // other with plain spaces. Whichever form the path arrives in, the file is chosen by the
    // number after the name; for example, "Bench Cab 13" gets file 13 % 8 = 5.
    s.http.Get(R"(/quorle_data/cabinets_info/Bench%20Cab%20(\d+)\.infocab)", [&s](const httplib::Request& request, httplib::Response& response) {
        const int number = std::atoi(request.matches[1].str().c_str());
        response.set_content(s.informationFiles[(size_t) (number % pictureVariants)], "application/octet-stream");
    });
    s.http.Get(R"(/quorle_data/cabinets_info/Bench Cab (\d+)\.infocab)", [&s](const httplib::Request& request, httplib::Response& response) {
        const int number = std::atoi(request.matches[1].str().c_str());
        response.set_content(s.informationFiles[(size_t) (number % pictureVariants)], "application/octet-stream");
    });
    // As a web server answers: httplib writes a reply's headers and body apart, and without
    // TCP_NODELAY the body waits on a kept connection for the client's delayed acknowledgement
    // of the headers. A kept connection holds a thread of the pool while it waits for the next
    // request: the program's eight kept ones must not take all of httplib's own (8 here).
    s.http.set_tcp_nodelay(true);
    s.http.set_keep_alive_max_count(100);
    // 32 threads leave room for the program's eight kept connections and for more besides.
    s.http.new_task_queue = [] { return new httplib::ThreadPool(32); };
    // httplib listens with a queue of 5 connections: the program's eight downloads at once on a
    // busy machine overflow it, and each dropped connection waits a second to try again.
    s.http.set_socket_options([&s](socket_t socket) {
        int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        // Keeps the listening socket so that listen() can be called on it again, with a deeper
        // queue, once httplib has bound it.
        s.listening = socket;
    });
    // The system chooses a free port; it is kept for root().
    s.port = s.http.bind_to_any_port("127.0.0.1");
    ::listen(s.listening, SOMAXCONN);
    // listen_after_bind blocks its thread, serving requests until stop().
    s.thread = std::thread([&s] { s.http.listen_after_bind(); });
    // Waits until the server accepts requests, so root() is usable as soon as the constructor
    // returns.
    while (! s.http.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

BenchStore::~BenchStore()
{
    // stop() makes listen_after_bind return, which the join then waits for; joining without
    // stopping first would block forever.
    server->http.stop();
    server->thread.join();
}

juce::String BenchStore::root() const
{
    return "http://127.0.0.1:" + juce::String(server->port) + "/";
}
} // namespace zavori::bench

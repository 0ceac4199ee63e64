// Entering the store: the store information run that the store waits for (the cabinet
// information files, the catalogue, the categories and the discounts) against a store on
// 127.0.0.1, for 100, 1,000 and 10,000 cabinets, one category holding a fifth of them (2,000 of
// 10,000). "first" is the first entry on this computer, every information file fetched; "again"
// a later entry, every description up to date. Figures: milliseconds per run and microseconds per
// cabinet; "ratio" is the time per cabinet over that of a 100-cabinet store measured in the same
// run, so a run linear in the store's size stays near 1.
//
// Where the time goes, as the store sees the requests arrive: "info_files_ms" from the
// information files' catalogue request to the next catalogue request (the downloads, their
// unpacking and the refreshed records), "downloads_ms" from the first information file asked for
// to the last, "catalogue_ms" the catalogue action (every stored description read), and
// "connects" the connections the store accepted in the run, "files" the information files it
// served. The store answers as a web server does: each reply written without waiting on the
// client's acknowledgements (TCP_NODELAY), a connection kept for up to 100 requests.

#include "web/InternetInfosThread.h"
#include "web/WebRequest.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <sys/socket.h>
#include <thread>
#include <vector>

using namespace zavori;

namespace
{
juce::MemoryBlock zlibOf(const juce::String& text)
{
    juce::MemoryBlock result;
    {
        juce::MemoryOutputStream out(result, false);
        juce::GZIPCompressorOutputStream zlib(out);
        zlib.writeText(text, false, false, nullptr);
    }
    return result;
}

juce::String cabinetName(int i)
{
    return "Bench Cab " + juce::String(i);
}

/** Counts the connections the server accepts: each is one task of its pool. The pool is
    larger than httplib's own (8 threads here), since a kept connection holds its thread while it
    waits for the next request. */
class CountingPool : public httplib::ThreadPool
{
public:
    CountingPool(size_t threads, std::atomic<int>& c) : httplib::ThreadPool(threads), count(c) {}

    void enqueue(std::function<void()> task) override
    {
        count.fetch_add(1);
        httplib::ThreadPool::enqueue(std::move(task));
    }

private:
    std::atomic<int>& count;
};

/** The store service of a store with `cabinets` cabinets in five categories. */
class BenchStore
{
public:
    using Clock = std::chrono::steady_clock;

    /** What the store saw of one run. */
    struct Seen
    {
        int connects = 0, files = 0;
        std::vector<Clock::time_point> catalogues, categories;
        Clock::time_point firstFile, lastFile;
    };

    explicit BenchStore(int cabinets)
    {
        // Built as std::string: appended to a juce::String, 10,000 products take minutes.
        std::string products;
        for (int i = 0; i < cabinets; ++i)
            products += "<p name=\"" + cabinetName(i).toStdString() + "\" id=\"" + std::to_string(i + 1)
                        + "\" onSale=\"1\" cabBought=\"" + (i % 7 == 0 ? "1" : "0")
                        + "\" cabRate=\"3.5\" cabPrice=\"9.9\" infDate=\"2024-05-01\"/>";
        catalogue = "<s><taxRate value=\"20\"/><products>" + products + "</products></s>";

        // One category of a fifth of the store, the others sharing the rest.
        const int large = cabinets / 5;
        std::string categories;
        for (int c = 0; c < 5; ++c)
        {
            std::string ids;
            for (int i = 0; i < cabinets; ++i)
                if ((c == 0 && i < large) || (c > 0 && i >= large && (i - large) % 4 == c - 1))
                    ids += " c" + std::to_string(i) + "=\"" + std::to_string(i + 1) + "\"";
            categories += "<category catID=\"" + std::to_string(c + 1) + "\" catName=\"Category " + std::to_string(c)
                          + "\" catDescription=\"\"><cabsNotBought" + ids + "/></category>";
        }
        categoryReply = "<c>" + categories + "</c>";

        infoFile.assign((const char*) description.getData(), description.getSize());

        server.Get("/modules/qlLicenses/api.php", [this](const httplib::Request& request, httplib::Response& response) {
            const auto option = request.get_param_value("opt");
            if (option == "lic" || option == "glct")
            {
                const std::lock_guard<std::mutex> l(lock);
                (option == "lic" ? seen.catalogues : seen.categories).push_back(Clock::now());
            }
            if (option == "iul")
                response.set_content("true", "text/plain");
            else if (option == "lic")
                response.set_content(catalogue, "text/xml");
            else if (option == "glct")
                response.set_content(categoryReply, "text/xml");
            else if (option == "gpi")
                response.set_content("<d><discount discountID=\"1\" discountName=\"Three\" discountPriority=\"1\" "
                                     "discountQuantity=\"3\" discountPercent=\"10\"/></d>",
                                     "text/xml");
            else
                response.set_content("4.0.3", "text/plain");
        });
        server.Get(R"(/quorle_data/cabinets_info/(.+)\.infocab)", [this](const httplib::Request&, httplib::Response& response) {
            {
                const std::lock_guard<std::mutex> l(lock);
                const auto now = Clock::now();
                if (seen.files++ == 0)
                    seen.firstFile = now;
                seen.lastFile = now;
            }
            response.set_content(infoFile, "application/octet-stream");
        });
        // httplib writes a reply's headers and body apart: without TCP_NODELAY the body waits
        // for the client's delayed acknowledgement of the headers on a kept connection.
        server.set_tcp_nodelay(true);
        server.set_keep_alive_max_count(100);
        server.new_task_queue = [this] { return new CountingPool(32, connects); };
        // httplib listens with a queue of 5 connections: eight downloads at once on a busy
        // machine overflow it, and each dropped connection waits a second to try again, which
        // no real web server's queue would cost.
        server.set_socket_options([this](socket_t socket) {
            int yes = 1;
            ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
            listening = socket;
        });
        port = server.bind_to_any_port("127.0.0.1");
        ::listen(listening, SOMAXCONN);
        thread = std::thread([this] { server.listen_after_bind(); });
        while (! server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~BenchStore()
    {
        server.stop();
        thread.join();
    }

    juce::String root() const { return "http://127.0.0.1:" + juce::String(port) + "/"; }

    /** What the store saw since the last call. */
    Seen takeSeen()
    {
        const std::lock_guard<std::mutex> l(lock);
        auto result = seen;
        result.connects = connects.exchange(0);
        seen = {};
        return result;
    }

    /** A cabinet's information file, without pictures: once unpacked, its stored description. */
    const juce::MemoryBlock description = zlibOf("<Cab Version=\"2\" Size=\"6\" Instrument=\"0\" InfDate=\"2024-05-01\" "
                                                 "Studio=\"Bench\"><CabDsc>A cabinet of the bench</CabDsc></Cab>");

private:
    httplib::Server server;
    std::string catalogue, categoryReply, infoFile;
    int port = 0;
    socket_t listening = -1;
    std::thread thread;
    std::atomic<int> connects { 0 };
    std::mutex lock;
    Seen seen;
};

class BenchHost : public InternetInfosThread::Host
{
public:
    BenchHost(const juce::String& r, const juce::File& f) : root(r), folder(f) {}

    StoreSession getStoreSession() override { return { StoreAddress(root), "4.0.3", "player@example.com", "abcdef" }; }
    int verifyStoreAccount() override
    {
        return WebRequest::readWholeReply(getStoreSession().accountRequest("iul"), nullptr).trim() == "true" ? 3 : 0;
    }
    juce::File getStoreCabinetsFolder() override { return folder; }
    TsrListThread::State getCabinetListState() override { return TsrListThread::State::finished; }
    bool isUpdateThreadDownloadingCabinets() override { return false; }

private:
    juce::String root;
    juce::File folder;
};

struct StoreEntryFixture
{
    explicit StoreEntryFixture(int cabinets) : store(cabinets), cabinetCount(cabinets) { folder.createDirectory(); }

    ~StoreEntryFixture() { folder.deleteRecursively(); }

    /** Every description up to date, as an earlier entry leaves them. */
    void installDescriptions()
    {
        for (int i = 0; i < cabinetCount; ++i)
            folder.getChildFile(cabinetName(i) + ".qlcab").replaceWithData(store.description.getData(), store.description.getSize());
    }

    /** One store information run; seconds. first: from an empty cabinets folder. */
    double enter(bool first)
    {
        if (first)
        {
            folder.deleteRecursively();
            folder.createDirectory();
        }
        InternetInfosThread thread(host);
        for (int action : { 3, 2, 1, 0 })
            thread.addAction(action);
        store.takeSeen();
        const auto start = std::chrono::steady_clock::now();
        thread.start();
        thread.waitForThreadToExit(-1);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        listed = thread.getStoreCabinets().size();
        largestCategory = thread.getStoreCategories().isEmpty() ? 0 : thread.getStoreCategories()[0].cabinetCount;

        const auto seen = store.takeSeen();
        const auto ms = [](auto from, auto to) { return std::chrono::duration<double, std::milli>(to - from).count(); };
        connects.push_back(seen.connects);
        files.push_back(seen.files);
        downloadsMs.push_back(seen.files > 0 ? ms(seen.firstFile, seen.lastFile) : 0.0);
        if (seen.catalogues.size() == 2 && seen.categories.size() == 1)
        {
            infoFilesMs.push_back(ms(seen.catalogues[0], seen.catalogues[1]));
            catalogueMs.push_back(ms(seen.catalogues[1], seen.categories[0]));
        }
        return seconds;
    }

    BenchStore store;
    juce::File folder { juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("zavori-bench-store", "", false) };
    BenchHost host { store.root(), folder };
    const int cabinetCount;
    int listed = 0, largestCategory = 0;
    std::vector<double> connects, files, downloadsMs, infoFilesMs, catalogueMs;
};

double median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void StoreEntry(benchmark::State& state, bool first)
{
    const int cabinets = (int) state.range(0);
    StoreEntryFixture fixture(cabinets);
    if (! first)
        fixture.installDescriptions();
    std::vector<double> times;
    for (auto _ : state)
    {
        const double s = fixture.enter(first);
        times.push_back(s);
        state.SetIterationTime(s);
    }

    StoreEntryFixture reference(100);
    if (! first)
        reference.installDescriptions();
    std::vector<double> referenceTimes;
    for (int i = 0; i < 5; ++i)
        referenceTimes.push_back(reference.enter(first));

    if (fixture.listed != cabinets)
        state.SkipWithError(("listed " + std::to_string(fixture.listed) + " of the store's cabinets").c_str());
    state.counters["cabinets"] = fixture.listed;
    state.counters["largest_category"] = fixture.largestCategory;
    state.counters["ms"] = median(times) * 1e3;
    state.counters["us_per_cabinet"] = median(times) / cabinets * 1e6;
    state.counters["ref100_us_per_cabinet"] = median(referenceTimes) / 100 * 1e6;
    state.counters["ratio"] = (median(times) / cabinets) / (median(referenceTimes) / 100);
    state.counters["connects"] = median(fixture.connects);
    state.counters["files"] = median(fixture.files);
    state.counters["downloads_ms"] = median(fixture.downloadsMs);
    state.counters["info_files_ms"] = median(fixture.infoFilesMs);
    state.counters["catalogue_ms"] = median(fixture.catalogueMs);
}

void FirstStoreEntry(benchmark::State& state) { StoreEntry(state, true); }
void StoreEntryAgain(benchmark::State& state) { StoreEntry(state, false); }
} // namespace

BENCHMARK(FirstStoreEntry)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(StoreEntryAgain)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

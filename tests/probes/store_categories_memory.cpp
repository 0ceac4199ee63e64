// Loads the store's categories the way the store information thread does, from the server at a
// root address, in a process of its own so that the test can bound its memory and see how much
// of it the reading took:
//
//   probe_store_categories_memory <store root url>
//
// Prints "categories <count> cabinets <ids in all>" and "peak_growth_bytes <n>": how far the
// reading raised the process's peak resident memory above what it held before. Exit code 0 when
// the run ended, 2 when the probe could not run.

#include "web/InternetInfosThread.h"

#include <cstdio>
#include <fstream>
#include <string>

using namespace zavori;

namespace
{
class ProbeHost final : public InternetInfosThread::Host
{
public:
    explicit ProbeHost(const juce::String& rootUrl) : root(rootUrl) {}

    StoreSession getStoreSession() override { return { StoreAddress(root), "4.0.3", "player@example.com", "abcdef" }; }
    int verifyStoreAccount() override { return InternetInfosThread::signedIn; }
    juce::File getStoreCabinetsFolder() override { return {}; }
    TsrListThread::State getCabinetListState() override { return TsrListThread::State::idle; }
    bool isUpdateThreadDownloadingCabinets() override { return false; }

private:
    juce::String root;
};

// "VmRSS" or "VmHWM" of this process, in bytes; -1 when it cannot be read.
long long statusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stoll(line.substr(line.find(':') + 1)) * 1024;
    return -1;
}

// Lowers the peak resident memory to what the process holds now.
bool resetPeak()
{
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    clearRefs.flush();
    return clearRefs.good();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <store root url>\n", argv[0]);
        return 2;
    }
    ProbeHost host(juce::String::fromUTF8(argv[1]));
    InternetInfosThread thread(host);

    if (! resetPeak())
        return 2;
    const auto before = statusBytes("VmRSS:");

    thread.addAction(InternetInfosThread::loadCategoriesAction);
    thread.start();
    if (! thread.waitForThreadToExit(-1) || thread.getRunState() != InternetInfosThread::RunState::ended)
        return 2;

    const auto peak = statusBytes("VmHWM:");
    if (before < 0 || peak < 0)
        return 2;

    int ids = 0;
    const auto categories = thread.getStoreCategories();
    for (const auto& category : categories)
        ids += category.cabinetCount;
    std::printf("categories %d cabinets %d\n", categories.size(), ids);
    std::printf("peak_growth_bytes %lld\n", peak - before);
    std::fflush(stdout);
    return 0;
}

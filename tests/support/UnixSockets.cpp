/*
 * Reads the kernel's table of unix sockets to find which ones a process listens on and which
 * connections reach them. socketLines parses /proc/net/unix into a listening flag, a state, an
 * inode and a name. listeningSocketNames matches those inodes against the socket links in
 * /proc/<pid>/fd. connectionsTo counts, by state, the non-listening entries that carry a
 * listener's name. Each call reads the table afresh, so every result is a snapshot of that moment.
 */
#include "support/UnixSockets.h"

#include <algorithm>
#include <dirent.h>
#include <string>
#include <set>
#include <unistd.h>

namespace zavori::test
{
namespace
{
/** One line of /proc/net/unix: "Num RefCount Protocol Flags Type St Inode Path". */
struct SocketLine
{
    bool listening = false;
    int state = 0;
    juce::String inode, name;
};

std::vector<SocketLine> socketLines()
{
    juce::StringArray lines;
    lines.addLines(juce::File("/proc/net/unix").loadFileAsString());
    std::vector<SocketLine> sockets;
    // Starts at 1 to skip the header line; a line with fewer than seven fields, such as a trailing
    // empty one, is skipped.
    for (int i = 1; i < lines.size(); ++i)
    {
        juce::StringArray fields;
        fields.addTokens(lines[i], " ", {});
        fields.removeEmptyStrings();
        if (fields.size() < 7)
            continue;
        SocketLine line;
        // __SO_ACCEPTCON: the socket listens.
        line.listening = (fields[3].getHexValue32() & 0x10000) != 0;
        line.state = fields[5].getHexValue32();
        line.inode = fields[6];
        // The path is whatever follows the seventh field, so an unnamed socket gets an empty name,
        // which listeningSocketNames leaves out.
        fields.removeRange(0, 7);
        line.name = fields.joinIntoString(" ");
        sockets.push_back(line);
    }
    return sockets;
}
} // namespace

juce::StringArray listeningSocketNames(pid_t pid)
{
    std::set<juce::String> inodes;
    const auto folder = "/proc/" + std::to_string(pid) + "/fd";
    if (auto* handles = ::opendir(folder.c_str()))
    {
        while (const auto* entry = ::readdir(handles))
        {
            char link[128] {};
            // readlink does not terminate the text and returns -1 on failure (as for "." and
            // ".."); the clamp below turns that into an empty target, which no prefix check
            // matches.
            const auto size = ::readlink((folder + "/" + entry->d_name).c_str(), link, sizeof(link) - 1);
            const juce::String target(link, static_cast<size_t>(std::max<ssize_t>(0, size)));
            if (target.startsWith("socket:["))
                inodes.insert(target.fromFirstOccurrenceOf("[", false, false).upToFirstOccurrenceOf("]", false, false));
        }
        ::closedir(handles);
    }
    juce::StringArray names;
    for (const auto& line : socketLines())
        if (line.listening && line.name.isNotEmpty() && inodes.count(line.inode) != 0)
            names.addIfNotAlreadyThere(line.name);
    return names;
}

ConnectionsTo connectionsTo(const juce::String& name)
{
    // The listener's side of a connection bears its name: SS_CONNECTING (2) while it waits in
    // the queue, SS_CONNECTED (3) once accepted.
    ConnectionsTo connections;
    for (const auto& line : socketLines())
    {
        if (line.listening || line.name != name)
            continue;
        connections.waiting += line.state == 2 ? 1 : 0;
        connections.accepted += line.state == 3 ? 1 : 0;
    }
    return connections;
}
} // namespace zavori::test

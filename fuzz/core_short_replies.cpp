// Arbitrary text as each of the store service's short replies: the account check that the
// sign-in window, the controller and the connection check read, the version text that the
// way into the store compares with the program's, and the answer to a vote.

#include "FuzzHarness.h"

#include "controller/StoreAccountCheck.h"
#include "editors/StoreEntry.h"
#include "platform/ProgramVersion.h"
#include "web/StoreReplies.h"
#include "web/UntrustedText.h"

#include <cstdint>

using namespace zavori;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    fuzz::silenceLog();
    const auto text = textFromUntrustedBytes(data, size); // as the program reads every reply

    const auto account = readStoreAccountReply(text);
    if (account < storeNoAnswer || account > storeSignedIn)
        __builtin_trap();

    for (const auto& program : { ProgramVersion {}, ProgramVersion { 0, 0, 0 }, ProgramVersion { 2147483647, -1, 99 } })
        (void) StoreEntry::isNewerThanProgram(text, program.major, program.minor, program.patch);

    const auto vote = StoreVoteReply::read(text);
    // A refusal is no answer, and a vote is counted only in an answer.
    if ((vote.refused && vote.answered) || (vote.rated && ! vote.answered))
        __builtin_trap();
    return 0;
}

// The program itself on file systems that lock nothing, as a home on NFS without its lock service:
// every flock fails with ENOLCK (the definition below stands in for the C library's in this
// program). For the tests of the running instance without its locks
// (tests/app/RunningInstanceTest.cpp). Started as build/zavori is, with the same environment.
//
//   probe_no_locks

#include "app/CommandLine.h"
#include "app/CorvaneVadareApplication.h"

#include <cerrno>
#include <sys/file.h>

extern "C" int flock(int, int) noexcept
{
    errno = ENOLCK;
    return -1;
}

namespace
{
juce::JUCEApplicationBase* createApplication()
{
    return new zavori::CorvaneVadareApplication();
}
} // namespace

int main(int argc, char* argv[])
{
    zavori::WellFormedArguments arguments(argc, argv);
    juce::JUCEApplicationBase::createInstance = &createApplication;
    return juce::JUCEApplicationBase::main(arguments.count(), arguments.get());
}

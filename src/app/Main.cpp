#include "app/CommandLine.h"
#include "app/CorvaneVadareApplication.h"

JUCE_CREATE_APPLICATION_DEFINE(zavori::CorvaneVadareApplication)

// START_JUCE_APPLICATION's main, with arguments the framework can read safely.
int main(int argc, char* argv[])
{
    zavori::WellFormedArguments arguments(argc, argv);
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main(arguments.count(), arguments.get());
}

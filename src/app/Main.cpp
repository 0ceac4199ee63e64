#include "app/CorvaneVadareApplication.h"

START_JUCE_APPLICATION(zavori::CorvaneVadareApplication)

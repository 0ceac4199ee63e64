#include "editors/ControllerEditorServices.h"

#include "controller/MainTraitement.h"
#include "web/FilterThread.h"

namespace zavori
{
ControllerEditorServices::ControllerEditorServices(MainTraitement& c)
    : controller(c),
      unit(c.getUnitState()),
      presetSender([&c] { return c.getUSBThread(false); }),
      session(globalFilterThread())
{
    unit.setReaderLookup([&c]() -> ReaderState* {
        auto* reader = c.getUSBThreadR(false);
        return reader != nullptr ? &reader->getState() : nullptr;
    });
    session.presetSender = &presetSender;
}

ControllerEditorServices::~ControllerEditorServices()
{
    if (EditorServices::current() == &services)
        EditorServices::install(nullptr);
}

void ControllerEditorServices::install()
{
    EditorServices::install(&services);
}
} // namespace zavori

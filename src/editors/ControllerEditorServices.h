#pragma once

#include "editors/EditorServices.h"
#include "editors/WriterPresetSender.h"

namespace zavori
{
class MainTraitement;

/** The editor services the application installs over its controller: the unit side over the
    controller's unit state and USB threads, a local session (preset files through the program's
    current-preset buffer, sent by the controller's writer) over the process-wide cabinet filter,
    and the messages in the program's alert window. The application makes one after the
    controller, installs it before it shows a page and uninstalls it after the last page has
    gone. Message thread only. */
class ControllerEditorServices
{
public:
    explicit ControllerEditorServices(MainTraitement& controller);
    ~ControllerEditorServices();

    EditorServices& getServices() noexcept { return services; }
    LocalEditorSession& getSession() noexcept { return session; }

    /** Installs these services for the pages (and uninstalls them when destroyed). */
    void install();

private:
    MainTraitement& controller;
    UnitStateEditorUnit unit;
    WriterPresetSender presetSender;
    LocalEditorSession session;
    AlertWindowMessages messages;
    EditorServices services { unit, session, messages };
};
} // namespace zavori

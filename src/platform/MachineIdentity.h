#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace zavori
{
/** Where the pieces of this computer's identity come from. Every call reads its piece anew;
    nothing is cached, so a changed host name or serial shows at once. */
class MachineIdentitySource
{
public:
    virtual ~MachineIdentitySource() = default;

    /** A stable serial of this computer, or empty when none can be read. */
    virtual juce::String readMachineSerial() const = 0;
    /** The processor's vendor text ("GenuineIntel", "AuthenticAMD", ...). */
    virtual juce::String readCpuVendor() const = 0;
    /** The operating system's name as the framework reports it. */
    virtual juce::String readOperatingSystemName() const = 0;
    /** The host name as the system gives it, empty when it cannot be read. */
    virtual juce::String readHostName() const = 0;
};

/** The identity of the computer this process runs on.
    The serial is the D-Bus/systemd machine id ("/etc/machine-id", then
    "/var/lib/dbus/machine-id"), else the DMI product serial when this user may read it. The
    machine id comes first because it is readable by every user: the DMI serial usually is not,
    and a key that changed between a root and a user run would make the user's file unreadable. */
class SystemMachineIdentitySource : public MachineIdentitySource
{
public:
    juce::String readMachineSerial() const override;
    juce::String readCpuVendor() const override;
    juce::String readOperatingSystemName() const override;
    juce::String readHostName() const override;
};

/** Derives the key that binds the user-settings file to this computer.

    The key of a variant is the lower-case hexadecimal MD5 of an identity text:
      variant 0: machine serial + CPU vendor + operating-system name
      variant 1: computer name  + CPU vendor + operating-system name
      variant 2: computer name with blanks and apostrophes made "-" + the same two pieces
    Files are written with variant 0; 1 and 2 are still tried on reading. */
class MachineIdentity
{
public:
    /** Serial used when the computer gives none. Two such computers with the same processor
        vendor and system share their variant-0 key. */
    static constexpr const char* defaultFallbackSerial = "V8MN2QTZ6RHA";

    /** Reads this computer through SystemMachineIdentitySource. */
    MachineIdentity();
    explicit MachineIdentity(std::shared_ptr<const MachineIdentitySource> source,
                             juce::String fallbackSerial = defaultFallbackSerial);

    /** Replaces the fallback serial (a setting; the default is defaultFallbackSerial). An empty
        text restores the default. */
    void setFallbackSerial(const juce::String& serial);

    /** The machine serial, or the fallback serial when the computer gives none. */
    juce::String getMachineSerial() const;

    /** The host name cut before its last ".local" (letter case ignored). */
    juce::String getComputerName() const;

    /** The 32-character key of variant 0, 1 or 2; any other variant logs "Err 1001" and gives
        the empty text. */
    juce::String getMachineKey(int variant) const;

    /** The key of an identity text: its UTF-16 code units, each cut to its low byte, through
        MD5, as lower-case hexadecimal. */
    static juce::String keyOfIdentityText(const juce::String& identityText);

private:
    std::shared_ptr<const MachineIdentitySource> source;
    juce::String fallbackSerial;
};
} // namespace zavori

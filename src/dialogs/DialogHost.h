#pragma once

#include "data/DeviceType.h"

#include <juce_core/juce_core.h>

namespace zavori
{
class DownloadUpdateThread;
class InternetInfosThread;
class TsrListThread;

/** What the dialogs use of the controller, the unit link and the worker threads. The program's
    own implementation works over the controller (ControllerDialogHost); tests give the dialogs
    their own. Message thread only. */
class DialogHost
{
public:
    virtual ~DialogHost() = default;

    //==============================================================================================
    // The store account

    /** The account e-mail; empty when no account is known. */
    virtual juce::String getAccountLogin() = 0;
    /** One sign-in request (blocks for it): 0 no answer, 1 unexpected answer, 2 wrong login or
        password, 3 signed in; sets the account's online and signed-in flags. */
    virtual int verifyStoreAccount(const juce::String& login, const juce::String& password) = 0;
    virtual bool isAccountLoggedIn() = 0;
    /** After a sign-in: the password becomes the account's (plain and encrypted). */
    virtual void acceptStorePassword(const juce::String& password) = 0;
    /** Signs in with an account the user typed ("Log In"): the same results as
        verifyStoreAccount; on 3 it becomes the program's remembered, signed-in account. */
    virtual int signInAccount(const juce::String& login, const juce::String& password) = 0;

    //==============================================================================================
    // Worker threads

    virtual DownloadUpdateThread& getDownloadUpdateThread() = 0;
    /** The store-information thread (catalogue, categories, discounts, cabinet files). */
    virtual InternetInfosThread& getInternetInfosThread() = 0;
    /** The cabinet-list thread (the account's cabinets on the computer and the missing ones). */
    virtual TsrListThread& getTsrListThread() = 0;

    //==============================================================================================
    // The selected unit

    /** 1 ZT-515 ... 6 Halvo; 0 none. */
    virtual DeviceType getDeviceType() = 0;
    virtual juce::String getUnitSerial() = 0;
    /** The selected unit's reports have arrived. */
    virtual bool isUnitReported() = 0;
    /** 1 the firmware loader, 2 normal operation. */
    virtual UnitMode getUnitMode() = 0;
    /** When the reader decoded its first report (milliseconds of the system clock); 0 before. */
    virtual juce::int64 getFirstReportTime() = 0;
    /** Sends command [3]: the unit restarts in its firmware loader. */
    virtual void restartUnitInLoader() = 0;
    /** A firmware update has been started; the firmware-update page takes over. */
    virtual void setFirmwareUpdateInProgress(bool inProgress) = 0;

    //==============================================================================================
    // Settings and firmware files

    /** The "UpdateAlert" setting (look for updates at start-up). */
    virtual bool getUpdateAlert() = 0;
    /** Stores the setting and saves the settings file. */
    virtual void setUpdateAlert(bool alert) = 0;
    /** The version of the newest firmware file on the computer for the unit (0.0 when none). */
    virtual int getNewestFirmwareFileMajor() = 0;
    virtual int getNewestFirmwareFileMinor() = 0;

    //==============================================================================================
    // Presets of the unit

    /** Saves every preset of the unit into the backup folder (blocks); false when the unit did
        not answer or the files could not be written. True at once for units without backups. */
    virtual bool backupPresets() = 0;
    /** Compares the unit's presets first .. first + count - 1 with the backup files (blocks). */
    virtual bool checkPresetsBackup(int count, int first) = 0;
    /** The progress of the critical update and migration (0, 1, 4, 7, 9, 10, 11). */
    virtual int getMigrationState() = 0;
    virtual void setMigrationState(int state) = 0;
};

/** The installed host; the controller's when none is installed. */
DialogHost& getDialogHost();
/** Installs a host (not owned: it must outlive its installation); nullptr goes back to the
    controller's. */
void setDialogHost(DialogHost* host);
} // namespace zavori

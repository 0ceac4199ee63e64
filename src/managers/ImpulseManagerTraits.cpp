/*
 * Builds the two trait sets the memory-manager page is made from, one per unit family, each a
 * function-local static built on the first call and kept for the program's life; the braced values
 * follow the field order of ImpulseManagerTraits, so a field added or moved there must be added or
 * moved here too.
 */
#include "managers/ImpulseManagerTraits.h"

namespace zavori
{
const ImpulseManagerTraits& pelkaImpulseManagerTraits()
{
    // Four user banks, so views 0..4 and all five button positions used; the unit's own reports
    // give the file progress, and a pending user impulse may go to any bank.
    static const ImpulseManagerTraits traits {
        "PelkaImpulseManager",
        32,
        4,
        { { { "TurWav button 0", "Manage your user impulse responses (Bank 0)", "btn_user_zero_off_png",
              "btn_user_zero_off_down_png", "btn_user_zero_on_png", "btn_user_zero_on_down_png" },
            { "TurWav button 1", "Manage your user impulse responses (Bank 1)", "btn_user_one_off_png",
              "btn_user_one_off_down_png", "btn_user_one_on_png", "btn_user_one_on_down_png" },
            { "TurWav button 2", "Manage your user impulse responses (Bank 2)", "btn_user_two_off_png",
              "btn_user_two_off_down_png", "btn_user_two_on_png", "btn_user_two_on_down_png" },
            { "TurWav button 3", "Manage your user impulse responses (Bank 3)", "btn_user_three_off_png",
              "btn_user_three_off_down_png", "btn_user_three_on_png", "btn_user_three_on_down_png" } } },
        { 596, 736, 876, 1016, 1156 },
        false,
        true,
        { 100, 100, 12000, 12000 },
        { 100, 100, 400, 400 },
        true,
        false,
        false,
        true,
        false,
    };
    return traits;
}

const ImpulseManagerTraits& ztImpulseManagerTraits()
{
    // One user bank: the other three BankButton entries are left value-initialised (null pointers)
    // and their x positions 0; the writer gives the file progress, and the unit is let go when the
    // page closes.
    static const ImpulseManagerTraits traits {
        "ZTImpulseManager",
        50,
        1,
        { { { "User button", "Manage your user impulse responses", "btn_user_off_png", "btn_user_off_down_png",
              "btn_user_on_png", "btn_user_on_down_png" } } },
        { 696, 836, 0, 0, 0 },
        true,
        false,
        { 4500, 650, 30000, 30000 },
        { 3500, 650, 7200, 7200 },
        false,
        true,
        true,
        false,
        true,
    };
    return traits;
}
} // namespace zavori

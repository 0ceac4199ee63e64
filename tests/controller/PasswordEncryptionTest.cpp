#include <gtest/gtest.h>

#include "controller/PasswordEncryption.h"
#include "controller/StoreTestKey.h"
#include "support/ScopedLogCapture.h"

using zavori::PasswordEncryption;

TEST(PasswordEncryption, BlocksOfFortyEightBytesThatTheServiceDecrypts)
{
    const zavori::test::StoreTestKey serviceKey;
    ASSERT_TRUE(serviceKey.isValid());
    const PasswordEncryption encryption; // the default key: the test pair's public half
    ASSERT_TRUE(encryption.isValid());
    EXPECT_EQ(encryption.getBlockOutputSize(), 64);

    const auto ascii48 = juce::String::repeatedString("x", 48);
    // 47 ASCII bytes, then a two-byte character across the block boundary.
    const auto splitCharacter = juce::String::repeatedString("y", 47) + juce::String::fromUTF8("\xc3\xa9") + "z";

    struct Case { juce::String password; int blocks; };
    const Case cases[] = {
        { "", 1 },                                   // still one (empty) block
        { "secret", 1 },
        { ascii48, 1 },
        { ascii48 + "!", 2 },
        { splitCharacter, 2 },
        { juce::String::repeatedString("w", 97), 3 },
    };

    for (const auto& c : cases)
    {
        const auto text = encryption.encryptPassword(c.password);
        EXPECT_EQ(text.length(), 128 * c.blocks) << c.password;
        int blocks = 0;
        EXPECT_EQ(serviceKey.decrypt(text, &blocks), c.password);
        EXPECT_EQ(blocks, c.blocks) << c.password;
    }

    // The padding is random: the same password never gives the same text twice.
    EXPECT_NE(encryption.encryptPassword("secret"), encryption.encryptPassword("secret"));
}

TEST(PasswordEncryption, KeyThatIsNoPublicKeyFailsEveryBlockWithErr508)
{
    zavori::test::ScopedLogCapture log;
    const PasswordEncryption encryption("-----BEGIN PUBLIC KEY-----\nnot a key\n-----END PUBLIC KEY-----\n");
    EXPECT_FALSE(encryption.isValid());
    log.clear();

    EXPECT_EQ(encryption.encryptPassword(juce::String::repeatedString("p", 60)), "");
    EXPECT_EQ(log.count("Err 508"), 2);

    const char block[64] = {};
    juce::MemoryBlock out;
    EXPECT_EQ(PasswordEncryption().rsaEncryptBlock(block, 49, out), -1); // longer than a block
}

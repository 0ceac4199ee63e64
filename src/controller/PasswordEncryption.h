#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace zavori
{
/** Encrypts the account password that every account and store request carries as "pwdR".

    The store service holds the private half of an RSA key pair; the program holds only the
    public half, as a setting ("AccountPublicKey" in Zavori.cfg, PEM text) whose default is
    defaultPublicKey. The password's UTF-8 bytes are cut into blocks of 48 bytes, each block is
    encrypted with PKCS #1 v1.5 padding, and the results follow one another as lower-case
    hexadecimal text. The padding is random, so the text differs at every call.

    The object is immutable once built: any thread may encrypt with it at the same time. */
class PasswordEncryption
{
public:
    /** The service reads blocks of this many password bytes. */
    static constexpr int blockBytes = 48;

    /** The public half of the key pair whose private half tests/data/account/store-test-key.pem
        holds. The maker's own key comes with its store service and goes into the setting; until
        then this test key is the default, so a program built from this tree talks only to a
        server that holds the test key. */
    static const char* const defaultPublicKey;

    /** An empty text means defaultPublicKey. A text that is not a PEM public key leaves the
        object without a key (isValid() false): every block then fails with "Err 508". */
    explicit PasswordEncryption(const juce::String& publicKeyPem = {});
    ~PasswordEncryption();

    PasswordEncryption(const PasswordEncryption&) = delete;
    PasswordEncryption& operator=(const PasswordEncryption&) = delete;

    bool isValid() const noexcept { return key != nullptr; }
    /** Bytes of one encrypted block (64 for the 512-bit keys the service uses); 0 without key. */
    int getBlockOutputSize() const;

    /** The "pwdR" text of a password. An empty password is one empty block. A block that cannot
        be encrypted adds nothing (and logs "Err 508"). */
    juce::String encryptPassword(const juce::String& password) const;

    /** Encrypts length bytes (at most blockBytes) into output, which is resized to the result.
        Returns the number of bytes written, or -1 after logging "Err 508". */
    int rsaEncryptBlock(const void* bytes, int length, juce::MemoryBlock& output) const;

private:
    struct KeyDeleter { void operator()(void* key) const; };
    std::unique_ptr<void, KeyDeleter> key;
};
} // namespace zavori

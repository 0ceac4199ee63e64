/*
 * Encrypts a password with an RSA public key: the constructor parses a PEM key, falling back to
 * the built-in one when the given text is blank, and encryptPassword cuts the password's UTF-8
 * bytes into chunks of at most blockBytes. Each chunk goes through rsaEncryptBlock with PKCS#1
 * v1.5 padding, and the hexadecimal texts of the ciphertexts are joined. A key that fails to parse
 * leaves key null, so each block fails and the result is empty.
 */
#include "controller/PasswordEncryption.h"

#include "platform/LogWriter.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

namespace zavori
{
const char* const PasswordEncryption::defaultPublicKey =
    "-----BEGIN PUBLIC KEY-----\n"
    "MFwwDQYJKoZIhvcNAQEBBQADSwAwSAJBAM4Dqvb6a61Sj77FbU3xkxXA4ZlfMLWJ\n"
    "RR5zfCQnb2eJLWRZtkEh7g68hqDr2m2NDLHKK8pxL57pjLgNWWuwUx0CAwEAAQ==\n"
    "-----END PUBLIC KEY-----\n";

namespace
{
// Reads the PEM through an OpenSSL memory BIO; returns null when the BIO cannot be made or the
// text holds no public key. The caller owns the returned key.
EVP_PKEY* readPublicKey(const juce::String& pem)
{
    const auto length = static_cast<int>(pem.getNumBytesAsUTF8());
    BIO* bio = BIO_new_mem_buf(pem.toRawUTF8(), length);
    if (bio == nullptr)
        return nullptr;
    EVP_PKEY* key = PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    return key;
}

struct ContextDeleter
{
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
} // namespace

void PasswordEncryption::KeyDeleter::operator()(void* k) const
{
    EVP_PKEY_free(static_cast<EVP_PKEY*>(k));
}

// Text that trims to nothing selects defaultPublicKey.
PasswordEncryption::PasswordEncryption(const juce::String& publicKeyPem)
    : key(readPublicKey(publicKeyPem.trim().isEmpty() ? juce::String(defaultPublicKey) : publicKeyPem))
{
    if (key == nullptr)
        programLog.logPrintf("Err 508 : the account public key is not a PEM public key");
}

PasswordEncryption::~PasswordEncryption() = default;

int PasswordEncryption::getBlockOutputSize() const
{
    return key != nullptr ? EVP_PKEY_get_size(static_cast<EVP_PKEY*>(key.get())) : 0;
}

// Returns the ciphertext length; returns -1, with an empty output and a log line, when the key is
// missing, length is outside 0..blockBytes, or any OpenSSL step fails.
int PasswordEncryption::rsaEncryptBlock(const void* bytes, int length, juce::MemoryBlock& output) const
{
    output.reset();
    if (key != nullptr && length >= 0 && length <= blockBytes)
    {
        std::unique_ptr<EVP_PKEY_CTX, ContextDeleter> context(EVP_PKEY_CTX_new(static_cast<EVP_PKEY*>(key.get()), nullptr));
        // written goes in as the buffer's capacity (the key's size) and comes back as the bytes
        // written.
        size_t written = static_cast<size_t>(getBlockOutputSize());
        output.setSize(written);

        // EVP_PKEY_encrypt never reads the input when its length is 0, but wants a pointer.
        static const unsigned char nothing = 0;
        const auto* in = length > 0 ? static_cast<const unsigned char*>(bytes) : &nothing;

        if (context != nullptr
            && EVP_PKEY_encrypt_init(context.get()) > 0
            && EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) > 0
            && EVP_PKEY_encrypt(context.get(), static_cast<unsigned char*>(output.getData()), &written,
                                in, static_cast<size_t>(length)) > 0)
        {
            output.setSize(written);
            return static_cast<int>(written);
        }
    }

    output.reset();
    programLog.logPrintf("Err 508");
    return -1;
}

juce::String PasswordEncryption::encryptPassword(const juce::String& password) const
{
    const auto* bytes = reinterpret_cast<const juce::uint8*>(password.toRawUTF8());
    const auto total = static_cast<int>(password.getNumBytesAsUTF8());

    juce::String text;
    juce::MemoryBlock block;
    int offset = 0;
    // do-while, so an empty password still encrypts one zero-length block. With total = 2 *
    // blockBytes + 1 the chunks are blockBytes, blockBytes, then 1.
    do
    {
        const int count = juce::jmin(blockBytes, total - offset);
        // A failed block adds no text but offset still advances past it.
        if (rsaEncryptBlock(bytes + offset, count, block) > 0)
            text << juce::String::toHexString(block.getData(), static_cast<int>(block.getSize()), 0);
        offset += count;
    } while (offset < total);

    return text;
}
} // namespace zavori

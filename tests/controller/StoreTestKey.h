#pragma once

#include "support/TestSupport.h"

#include <juce_core/juce_core.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>

namespace zavori::test
{
/** The store service's side of the test key pair (tests/data/account): reads a "pwdR" text back
    into the password's bytes, as the service does. */
class StoreTestKey
{
public:
    StoreTestKey()
    {
        const auto pem = testDataFile("account/store-test-key.pem").loadFileAsString();
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.toRawUTF8(), (int) pem.getNumBytesAsUTF8()), BIO_free);
        key.reset(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    }

    bool isValid() const { return key != nullptr; }

    /** The decrypted bytes of every 64-byte block as one text; `blocks` receives their count.
        A block that does not decrypt (or a text that is not whole blocks) gives "<bad>". */
    juce::String decrypt(const juce::String& hex, int* blocks = nullptr) const
    {
        static constexpr int hexPerBlock = 128;
        if (blocks != nullptr)
            *blocks = 0;
        if (hex.length() % hexPerBlock != 0 || ! hex.containsOnly("0123456789abcdef"))
            return "<bad>";

        juce::MemoryBlock plain;
        for (int start = 0; start < hex.length(); start += hexPerBlock)
        {
            juce::MemoryBlock cipher;
            cipher.loadFromHexString(hex.substring(start, start + hexPerBlock));
            std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new(key.get(), nullptr), EVP_PKEY_CTX_free);
            unsigned char out[64];
            size_t outLength = sizeof(out);
            if (context == nullptr || EVP_PKEY_decrypt_init(context.get()) <= 0
                || EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) <= 0
                || EVP_PKEY_decrypt(context.get(), out, &outLength, static_cast<const unsigned char*>(cipher.getData()), cipher.getSize()) <= 0)
                return "<bad>";
            plain.append(out, outLength);
            if (blocks != nullptr)
                ++*blocks;
        }
        return juce::String::fromUTF8(static_cast<const char*>(plain.getData()), (int) plain.getSize());
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key { nullptr, EVP_PKEY_free };
};
} // namespace zavori::test

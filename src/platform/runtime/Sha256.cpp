/*
 * Wraps an OpenSSL digest context that is set up for SHA-256 at construction and freed at
 * destruction; add() feeds it bytes and result() finishes the hash.
 */
#include "Sha256.h"

#include "RuntimeError.h"

#include <openssl/evp.h>

Sha256::Sha256() : m_context(EVP_MD_CTX_new())
{
    // If allocation or setup fails, the context is freed (freeing a null one is allowed) and an
    // out-of-memory error is thrown.
    if (!m_context || EVP_DigestInit_ex(m_context, EVP_sha256(), nullptr) != 1) {
        EVP_MD_CTX_free(m_context);
        throw RuntimeError::outOfMemory();
    }
}

Sha256::~Sha256() { EVP_MD_CTX_free(m_context); }

void Sha256::add(const char* data, qint64 bytes)
{
    if (EVP_DigestUpdate(m_context, data, size_t(bytes)) != 1)
        throw RuntimeError::internalError();
}

QByteArray Sha256::result()
{
    QByteArray hash(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(m_context, reinterpret_cast<unsigned char*>(hash.data()), &length) != 1)
        throw RuntimeError::internalError();
    hash.resize(int(length));
    return hash;
}

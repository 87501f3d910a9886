#pragma once

#include <QByteArray>
#include <QtGlobal>

typedef struct evp_md_ctx_st EVP_MD_CTX;

// The SHA-256 of data given in pieces. OpenSSL's libcrypto computes it with
// the processor's SHA instructions where there are any: about ten times as
// fast as Qt's own on the machines the program runs on, which is most of
// the time a save of a large project takes to make sure what it replaces.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(const char* data, qint64 bytes);
    // The 32 bytes of the hash of everything added.
    QByteArray result();

private:
    EVP_MD_CTX* m_context;
};

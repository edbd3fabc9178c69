/*
 * Makes and checks detached Ed25519 signatures with OpenSSL. Verificar turns 32 raw key bytes (a
 * key set by FijarClavePublica, or else the built-in table) into a key and accepts only a 64-byte
 * signature. ClavePublicaDePem and Firmar read PEM text through leerPem, which turns down keys of
 * any other type. OpenSSL handles live in unique_ptr types with matching free functions, so every
 * early return frees them.
 */
#include "maintenance/FirmaActualizacion.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace Firma {

namespace {

// The authority's update key (Ed25519, raw public half).
const unsigned char ClaveIncorporada[LargoClave] = {0x50, 0xc3, 0x0b, 0x5a, 0x96, 0x05, 0x38, 0x83, 0xb6, 0x26, 0x9b,
                                                    0xbd, 0xcd, 0x47, 0x5b, 0xd0, 0xd0, 0x1b, 0xa6, 0x5b, 0x32, 0x1a,
                                                    0xed, 0x9a, 0x60, 0xfc, 0xa8, 0x7d, 0x3a, 0x5d, 0x6b, 0x35};

// A function-local static, so the key set by a test exists before any caller reads it; empty means
// the built-in key is used.
QByteArray& claveFijada()
{
    static QByteArray k;
    return k;
}

struct LiberaClave {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct LiberaContexto {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
struct LiberaBio {
    void operator()(BIO* b) const { BIO_free(b); }
};
using Clave = std::unique_ptr<EVP_PKEY, LiberaClave>;
using Contexto = std::unique_ptr<EVP_MD_CTX, LiberaContexto>;
using Bio = std::unique_ptr<BIO, LiberaBio>;

// Takes only the oldest queued error, and cuts its text at 255 characters.
QString ultimoError()
{
    char buf[256] = {};
    ERR_error_string_n(ERR_get_error(), buf, sizeof buf);
    return QString::fromLatin1(buf);
}

// Returns empty when the buffer cannot be wrapped, when the PEM holds no key of the asked kind, or
// when the key is not Ed25519.
Clave leerPem(const QByteArray& pem, bool privada)
{
    Bio bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    if (!bio) return {};
    EVP_PKEY* k = privada ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)
                          : PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr);
    Clave clave(k);
    if (clave && EVP_PKEY_get_id(clave.get()) != EVP_PKEY_ED25519) return {};
    return clave;
}

} // namespace

QByteArray ClavePublica()
{
    if (!claveFijada().isEmpty()) return claveFijada();
    return QByteArray(reinterpret_cast<const char*>(ClaveIncorporada), LargoClave);
}

void FijarClavePublica(const QByteArray& claveCruda) { claveFijada() = claveCruda; }

bool Verificar(const QByteArray& datos, const QByteArray& firma, const QByteArray& claveCruda)
{
    const QByteArray k = claveCruda.isEmpty() ? ClavePublica() : claveCruda;
    // Sizes are checked before OpenSSL sees the buffers: a 63-byte signature returns false with no
    // OpenSSL call.
    if (k.size() != LargoClave || firma.size() != LargoFirma) return false;
    Clave clave(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                            reinterpret_cast<const unsigned char*>(k.constData()), LargoClave));
    Contexto ctx(EVP_MD_CTX_new());
    if (!clave || !ctx) return false;
    // Ed25519 takes no digest, so md is null and the whole message goes through one
    // EVP_DigestVerify call.
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, clave.get()) != 1) return false;
    const int r = EVP_DigestVerify(
        ctx.get(), reinterpret_cast<const unsigned char*>(firma.constData()), static_cast<size_t>(firma.size()),
        reinterpret_cast<const unsigned char*>(datos.constData()), static_cast<size_t>(datos.size()));
    // A bad signature leaves an entry in the error queue; clearing it keeps that entry out of a
    // later ultimoError.
    ERR_clear_error();
    return r == 1;
}

QByteArray ClavePublicaDePem(const QByteArray& pem)
{
    Clave clave = leerPem(pem, false);
    // Public PEM is tried first, then private, so either kind yields the public half.
    if (!clave) clave = leerPem(pem, true);
    ERR_clear_error();
    if (!clave) return {};
    unsigned char buf[LargoClave];
    size_t largo = sizeof buf;
    // The call writes back the length it produced, and only exactly 32 bytes are accepted.
    if (EVP_PKEY_get_raw_public_key(clave.get(), buf, &largo) != 1 || largo != LargoClave) return {};
    return QByteArray(reinterpret_cast<const char*>(buf), LargoClave);
}

QByteArray Firmar(const QByteArray& datos, const QByteArray& pemPrivada, QString* error)
{
    Clave clave = leerPem(pemPrivada, true);
    Contexto ctx(EVP_MD_CTX_new());
    if (!clave || !ctx) {
        if (error) *error = QStringLiteral("La clave no es una clave privada Ed25519");
        ERR_clear_error();
        return {};
    }
    unsigned char firma[LargoFirma];
    size_t largo = sizeof firma;
    if (EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, clave.get()) != 1 ||
        EVP_DigestSign(ctx.get(), firma, &largo, reinterpret_cast<const unsigned char*>(datos.constData()),
                       static_cast<size_t>(datos.size())) != 1 ||
        largo != LargoFirma) {
        if (error) *error = ultimoError();
        ERR_clear_error();
        return {};
    }
    return QByteArray(reinterpret_cast<const char*>(firma), LargoFirma);
}

} // namespace Firma

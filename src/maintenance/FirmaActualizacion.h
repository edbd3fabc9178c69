#pragma once
// The signature of a program update: a detached Ed25519 signature (64 bytes)
// over the whole package, checked with the public key built into the program.
// The authority keeps the private key; it is never part of the program.
#include <QByteArray>
#include <QString>

namespace Firma {

inline constexpr int LargoFirma = 64;
inline constexpr int LargoClave = 32;

// The raw public key the package is checked with: the built-in one, or the one
// a test put in place.
QByteArray ClavePublica();
// Tests replace the built-in key with one of their own; an empty key goes back
// to the built-in one. There is no setting for it.
void FijarClavePublica(const QByteArray& claveCruda);

// True only when `firma` is a valid Ed25519 signature of `datos` under
// `claveCruda` (or ClavePublica() when none is given).
bool Verificar(const QByteArray& datos, const QByteArray& firma, const QByteArray& claveCruda = QByteArray());

// The raw 32-byte public key of a PEM file holding an Ed25519 public or
// private key; empty when it holds none.
QByteArray ClavePublicaDePem(const QByteArray& pem);
// Signs `datos` with the Ed25519 private key of a PEM text; empty on failure.
QByteArray Firmar(const QByteArray& datos, const QByteArray& pemPrivada, QString* error = nullptr);

} // namespace Firma

/*
 * Maps between Windows-1252 bytes and Qt characters, converting one character per byte in each
 * direction, and decodes imported lines as UTF-8 when valid and as Windows-1252 otherwise.
 */
#include "platform/Cp1252.h"

namespace Cp1252 {

namespace {
// Codes 0x80 to 0x9F; the rest of the code page matches Latin-1.
const char16_t kAltos[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
}

QChar Caracter(unsigned char byte)
{
    // Only 0x80 to 0x9F need the table, indexed from zero: byte 0x83 reads index 3.
    if (byte >= 0x80 && byte <= 0x9F) return QChar(kAltos[byte - 0x80]);
    return QChar(char16_t(byte));
}

int Codigo(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    // Other characters are searched in the table, and index i yields byte 0x80 + i.
    for (int i = 0; i < 32; ++i)
        if (kAltos[i] == u) return 0x80 + i;
    return -1;
}

QByteArray Codificar(const QString& texto)
{
    QByteArray b;
    b.reserve(texto.size());
    for (QChar c : texto) {
        const int k = Codigo(c);
        b.append(k < 0 ? '?' : char(k));
    }
    return b;
}

QString Decodificar(const QByteArray& bytes)
{
    QString t;
    t.reserve(bytes.size());
    // The cast keeps bytes from 0x80 up from turning negative where char is signed.
    for (char ch : bytes) t.append(Caracter(static_cast<unsigned char>(ch)));
    return t;
}

QString DecodificarLinea(QByteArray linea, bool primera)
{
    // The mark is dropped before the UTF-8 test, and only on the first line.
    if (primera && linea.startsWith("\xEF\xBB\xBF")) linea.remove(0, 3);
    if (linea.isValidUtf8()) return QString::fromUtf8(linea);
    return Decodificar(linea);
}

} // namespace Cp1252

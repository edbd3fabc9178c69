#pragma once
// Windows-1252, the code page in which submission files are written: one byte
// per character. Qt carries no codec for it, so the table lives here.
#include <QByteArray>
#include <QChar>
#include <QString>

namespace Cp1252 {

// The character of a byte. The five codes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same
// value, as Windows does, so every byte 0 to 255 reads back unchanged.
QChar Caracter(unsigned char byte);

// The byte of a character, or -1 when the code page has none.
int Codigo(QChar c);

// Text to bytes, one byte per character; a character the code page lacks
// becomes "?", as on Windows.
QByteArray Codificar(const QString& texto);

// Bytes to text, one character per byte.
QString Decodificar(const QByteArray& bytes);

// A line of an outside text file (the register imports): UTF-8 when it is
// valid UTF-8, else Windows-1252. The UTF-8 byte-order mark that may open the
// file's first line is dropped.
QString DecodificarLinea(QByteArray linea, bool primera);

} // namespace Cp1252

/*
 * Turns a plain delimited file made by another program into one of this program's submission
 * files. Encriptar asks for the file, draws a number with NumeroLibre, reads the bytes, splits
 * them with LeerItems and passes the items and number to MiModulo::EscribeArchivoPresentacion,
 * then offers the diskette copy. numeroFormulario is set once a number is found, before the file
 * is read, so it changes even when the writing then fails.
 */
#include "agents/ReencriptarExterno.h"

#include "platform/ArchivoSeguro.h"
#include "platform/Cp1252.h"
#include "platform/Dialogos.h"
#include "shell/ArchivoPresentacion.h"
#include "shell/Formularios.h"
#include "shell/MiModulo.h"
#include "shell/Presentacion.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace ReencriptarExterno {

QString Titulo(Tipo tipo)
{
    return tipo == Tipo::AP02 ? QStringLiteral("Encriptar Ap02") : QStringLiteral("Encriptar IB16");
}

QString Prefijo(Tipo tipo) { return tipo == Tipo::AP02 ? QStringLiteral("Ap02_") : QStringLiteral("IB16_"); }

// The bytes are decoded as CP1252. Trace: a, "b,c" x, CR LF d gives "a", "b,c", "", "d"; the text
// after the closing quote up to the comma is dropped. Empty input gives no items.
QStringList LeerItems(const QByteArray& bytes)
{
    const QString t = Cp1252::Decodificar(bytes);
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto finDeLinea = [&](qsizetype k) {
        // A CR not followed by LF is not a line end and stays in the item.
        return t.at(k) == QLatin1Char('\n') || (t.at(k) == QLatin1Char('\r') && k + 1 < n && t.at(k + 1) == '\n');
    };
    auto saltarFin = [&](qsizetype& k) { k += t.at(k) == QLatin1Char('\r') ? 2 : 1; };
    while (i < n) {
        while (i < n && (t.at(i) == QLatin1Char(' ') || t.at(i) == QLatin1Char('\t'))) ++i;
        QString item;
        if (i < n && t.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n && t.at(i) != QLatin1Char('"') && !finDeLinea(i)) item += t.at(i++);
            if (i < n && t.at(i) == QLatin1Char('"')) ++i;
            // What follows the closing quote up to the delimiter is not part of the item.
            while (i < n && t.at(i) != QLatin1Char(',') && !finDeLinea(i)) ++i;
        } else {
            while (i < n && t.at(i) != QLatin1Char(',') && !finDeLinea(i)) item += t.at(i++);
        }
        items << item;
        if (i < n) {
            if (t.at(i) == QLatin1Char(',')) {
                ++i;
                // A comma at the end of a line leaves one empty item before the line ends.
                if (i < n && finDeLinea(i)) {
                    items << QString();
                    saltarFin(i);
                } else if (i >= n) {
                    items << QString();
                }
            } else {
                // Stopped at a line end: CR LF skips two characters, LF one.
                saltarFin(i);
            }
        }
    }
    return items;
}

QString NumeroLibre(const QString& prefijo)
{
    const QString carpeta = MiModulo::CarpetaArchivos();
    // Only the prefix's file in the folder is checked, not the database; after 10000 taken draws
    // "" comes back.
    for (int intento = 0; intento < 10000; ++intento) {
        const QString numero = Formularios::NumeroFormulario(9999999, QStringLiteral("0000000"));
        if (!QFile::exists(carpeta + Presentacion::NombreArchivo(prefijo, numero))) return numero;
    }
    return {};
}

bool Encriptar(Tipo tipo, QString& numeroFormulario, QWidget* padre)
{
    // The dialog starts in MiPath, or in the current folder when MiPath is empty.
    QString carpeta = MiModulo::MiPath.isEmpty() ? QDir::currentPath() : MiModulo::MiPath;
    const QString elegido = Dlg::AbrirArchivo(Titulo(tipo), QString(), carpeta, padre, kAyudaEncriptar);
    if (elegido.isEmpty()) return false;

    const QString prefijo = Prefijo(tipo);
    const QString numero = NumeroLibre(prefijo);
    if (numero.isEmpty()) {
        Dlg::MsgBox(QStringLiteral("No se encontró un número de formulario libre en la carpeta Archivos..."),
                    Dlg::vbOKOnly | Dlg::vbCritical, QString(), padre);
        return false;
    }
    numeroFormulario = numero;
    const QString nombre = Presentacion::NombreArchivo(prefijo, numero);

    // The wait cursor is restored on both paths before any message box is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QFile origen(elegido);
    QString error;
    bool bien = origen.open(QIODevice::ReadOnly);
    if (!bien) {
        error = QStringLiteral("No se puede leer el archivo ") + QDir::toNativeSeparators(elegido) +
            QStringLiteral(": ") + ArchivoSeguro::MotivoSistema(origen.errorString());
    } else {
        const QByteArray bytes = origen.readAll();
        origen.close();
        bien = MiModulo::EscribeArchivoPresentacion(nombre, LeerItems(bytes), numero, &error);
    }
    QApplication::restoreOverrideCursor();
    if (!bien) {
        Dlg::MsgBox(QStringLiteral("No se generó el archivo ") + nombre + QStringLiteral("...\r\n\r\n") + error,
                    Dlg::vbOKOnly | Dlg::vbCritical, QString(), padre);
        return false;
    }
    // Reached only when the file was written.
    MiModulo::CopiaDisquete(nombre);
    return true;
}

} // namespace ReencriptarExterno

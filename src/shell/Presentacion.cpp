/*
 * Builds what every submitted page shares. Values are cleaned into "|"-terminated fields, the
 * fields are wrapped in a versioned submission line, and the line is written to the print's file
 * through MiModulo. RegistroPagina collects a page's text and its field count, and
 * LineaPresentacion turns that text into the line. Diskette_CP01 empties the caller's line only
 * after a successful write. ManchaEn picks the stamp's column count by asking Anx417 for a symbol
 * at each candidate count.
 */
#include "shell/Presentacion.h"

#include "platform/CodigoBarras.h"
#include "platform/VB.h"
#include "shell/MiModulo.h"

#include <cmath>

namespace Presentacion {

QString FormaFecha(const QString& valor)
{
    const QDate d = VB::CDate(valor);
    if (!d.isValid()) return QString();
    return QStringLiteral("%1-%2-%3").arg(d.day()).arg(d.month()).arg(d.year());
}

QString ValorDeRegistro(const QString& valor)
{
    QString v = valor;
    // The loop edits the copy in place through a reference. Each character is swapped for exactly
    // one blank, so the value keeps its length.
    for (QChar& c : v) {
        switch (c.unicode()) {
        case u'|':
        case u'\n':
        case u'\r':
        case u'\v':
        case u'\f':
        case 0x85: // next line
        case 0x2028: // line separator
        case 0x2029: // paragraph separator
            c = QLatin1Char(' ');
            break;
        default:
            break;
        }
    }
    return v;
}

void RegistroPagina::Agregar(const QString& valor)
{
    texto_ += ValorDeRegistro(valor);
    texto_ += QLatin1Char('|');
    // Counts calls, not content: an empty value still adds one empty field and one to the count.
    ++campos_;
}

void RegistroPagina::AgregarFecha(const QString& valor) { Agregar(FormaFecha(valor)); }

QString LineaPresentacion(const QString& registro, int mayor, int menor)
{
    const QString version = QStringLiteral("V%1.%2|").arg(mayor).arg(menor);
    // The comparison is strict. A 2699-character record stays whole and ends in "|OK", while a
    // 2700-character record keeps all 2700 characters but still ends in "|FDat".
    if (registro.size() < kLargoRegistro) return version + registro + QStringLiteral("|OK");
    return version + registro.left(kLargoRegistro) + QStringLiteral("|FDat");
}

QString LineaPresentacion(const QString& registro)
{
    return LineaPresentacion(registro, ORMELA_VERSION_MAJOR, ORMELA_VERSION_MINOR);
}

QString NombreArchivo(const QString& prefijo, const QString& numero)
{
    return prefijo + numero + QStringLiteral(".txt");
}

bool Diskette_CP01(const QString& prefijo, const QString& numero, QString& linea, int modo, QString* error)
{
    if (!MiModulo::EscribeLineaPresentacion(NombreArchivo(prefijo, numero), linea, numero, modo == 1, error))
        return false;
    // The line is cleared only after a successful write, so after a failure the caller still holds
    // it to retry.
    linea.clear();
    return true;
}

void OfrecerCopia(const QString& prefijo, const QString& numero)
{
    MiModulo::CopiaDisquete(NombreArchivo(prefijo, numero));
}

AjustesMancha ManchaRegistro(const QString& linea) { return ManchaEn(linea, 3969, 24.7 * 567, 3969, 3.3 * 567); }

AjustesMancha ManchaEn(const QString& linea, double izquierda, double arriba, double ancho, double alto)
{
    AjustesMancha a;
    a.nivelError = 2;
    a.anchoModulo = 0.01;
    a.altoFila = 3;
    a.filas = 0;
    a.izquierda = izquierda;
    a.arriba = arriba;
    a.ancho = ancho;
    a.alto = alto;
    a.segunResolucion = false;

    // Rows follow from the columns; of the column counts that hold the line,
    // the one whose symbol has the rectangle's proportions is stretched least.
    const double buscada = std::log(a.ancho / a.alto);
    Anx417 anx;
    anx.NivelError = a.nivelError;
    anx.AnchoModulo = a.anchoModulo;
    anx.AltoFila = a.altoFila;
    anx.Texto = PlegarMancha(linea);
    int mejor = 0;
    double menorDesvio = 0;
    // Column counts 1 to 30 are tried. A count with no symbol, meaning the line does not fit, is
    // skipped. Because the comparison is strict, a tie keeps the smaller count.
    for (int c = 1; c <= 30; ++c) {
        anx.Columnas = c;
        const auto s = anx.Simbolo();
        if (!s) continue;
        const QRectF t = anx.TamanoNatural(*s);
        const double desvio = std::abs(std::log(t.width() / t.height()) - buscada);
        if (mejor == 0 || desvio < menorDesvio) {
            mejor = c;
            menorDesvio = desvio;
        }
    }
    a.columnas = mejor;
    // No count produced a symbol, so the rectangle is zeroed while columnas stays 0.
    if (mejor == 0) a.ancho = a.alto = 0;
    return a;
}

} // namespace Presentacion

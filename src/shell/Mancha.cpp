/*
 * Builds the PDF417 stamp of a record: PlegarMancha folds the accented letters through a fixed
 * table, and Imp_Mancha copies the settings into an Anx417 encoder and draws it at the set place
 * on the printer's current page. When segunResolucion is on, the width and height are scaled by
 * FactorMancha of the printer's resolution.
 */
#include "shell/Mancha.h"

#include "platform/CodigoBarras.h"
#include "platform/VSPrinter.h"

QString PlegarMancha(const QString& registro)
{
    static const struct {
        const char16_t* de;
        const char16_t* a;
    } tabla[] = {
        {u"á", u"a"}, {u"é", u"e"}, {u"í", u"i"}, {u"ó", u"o"}, {u"ú", u"u"}, {u"Á", u"A"}, {u"É", u"E"},
        {u"Í", u"I"}, {u"Ó", u"O"}, {u"Ú", u"U"}, {u"ñ", u"#"}, {u"Ñ", u"#"}, {u"ü", u"u"}, {u"Ü", u"U"},
    };
    QString s = registro;
    for (const auto& t : tabla) s.replace(QString::fromUtf16(t.de), QString::fromUtf16(t.a));
    return s;
}

double FactorMancha(int dpi) { return dpi < 300 ? 1.7 : 1.2; }

bool Imp_Mancha(VSPrinter& vp, const QString& registro, const AjustesMancha& a)
{
    Anx417 anx;
    anx.NivelError = a.nivelError;
    anx.Columnas = a.columnas;
    anx.Filas = a.filas;
    anx.AnchoModulo = a.anchoModulo;
    anx.AltoFila = a.altoFila;
    anx.Modo = a.modo;
    anx.Texto = PlegarMancha(registro);
    // E.g. a 200 dpi printer gives factor 1.7, so the width is 2710 × 1.7 = 4607 twips; at 600 dpi
    // it is 2710 × 1.2 = 3252.
    const double factor = a.segunResolucion ? FactorMancha(vp.Resolucion()) : 1.0;
    return anx.Dibujar(vp, a.izquierda, a.arriba, a.ancho * factor, a.alto * factor);
}

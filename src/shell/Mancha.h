#pragma once
// The PDF417 stamp that every filing handed in carries: the record text, with
// the characters a stamp reader cannot take folded away, drawn as a symbol
// directly on the page being composed. The symbol never goes through the
// system clipboard: that would wipe what the user had copied and leave the
// filing's data there for any other program to read.
#include <QString>

class VSPrinter;

// Where and how a window stamps its pages.
struct AjustesMancha {
    int nivelError = 4; // PDF417 error-correction level
    int columnas = 7; // data columns (0 = as the encoder chooses)
    int filas = 27; // rows (0 = as the encoder chooses)
    double anchoModulo = 0.01; // inches
    double altoFila = 3.4; // module widths
    int modo = 0;
    double izquierda = 1.4 * 567; // twips; the stamps count 567 twips to the centimetre
    double arriba = 24 * 567;
    double ancho = 2710; // twips: the size itself, or the base that the factor scales
    double alto = 1320;
    bool segunResolucion = true; // factor 1.7 below 300 dpi, else 1.2

    // The monthly return's stamp.
    static AjustesMancha Mensual() { return {}; }
};

// ñ and Ñ become "#", accented vowels and ü/Ü the plain vowel of the same case;
// everything else passes unchanged.
QString PlegarMancha(const QString& registro);

// The size the stamp is drawn at on a printer of `dpi` dots per inch, twips.
double FactorMancha(int dpi);

// Draws the stamp of `registro` on the current page of `vp`. Reports nothing:
// false when the text could not be stamped, and the page simply goes on
// without the stamp.
bool Imp_Mancha(VSPrinter& vp, const QString& registro, const AjustesMancha& ajustes = AjustesMancha::Mensual());

#pragma once
// Bar codes, encoded by Zint and drawn as vector bars: the PDF417 stamp
// control (Anx417) and the linear bar-code control (Barcode). A symbol is
// kept as its matrix of modules (SimboloBarras) so that it can be drawn into
// any rectangle of a page and inspected by tests. The encoder draws through
// VSPrinter; VSPrinter knows only the symbol, never the encoder.
#include "platform/SimboloBarras.h"

#include <QRectF>
#include <QString>
#include <memory>

class VSPrinter;

// PDF417 control. Zero rows or columns let the encoder choose.
class Anx417 {
public:
    int NivelError = 2; // error-correction level 0..8
    int Columnas = 0; // data columns 1..30
    int Filas = 0; // rows 3..90
    double AnchoModulo = 0.01; // inches
    double AltoFila = 3.4; // module widths
    int Modo = 0; // kept as given; the encoder picks its compaction itself
    QString Texto;

    // Encodes Texto. Null when it cannot be encoded, or when it does not fit
    // the rows and columns asked for (the encoder would otherwise add rows).
    std::shared_ptr<const SimboloBarras> Simbolo(QString* error = nullptr) const;
    // Width and height of the symbol at its module width and row height, twips.
    QRectF TamanoNatural(const SimboloBarras& s) const;
    // Draws the symbol on the current page, stretched into the rectangle
    // (twips). False, and nothing drawn, when there is no symbol.
    bool Dibujar(VSPrinter& vp, double izq, double arriba, double ancho, double alto) const;
};

// Linear bar-code control: Interleaved 2 of 5, digits only, without check digit
// nor human-readable line. An odd count of digits gets a leading "0", as the
// symbology requires pairs.
class Barcode {
public:
    QString Data;
    std::shared_ptr<const SimboloBarras> Simbolo(QString* error = nullptr) const;
    // Draws the symbol filling the rectangle given in whole twips.
    bool Dibujar(VSPrinter& vp, int izq, int arriba, int ancho, int alto) const;
};

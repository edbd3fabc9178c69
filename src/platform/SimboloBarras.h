#pragma once
// A bar-code symbol as its matrix of modules: what the encoder (CodigoBarras)
// produces and the print document (VSPrinter) draws and hands to tests. It
// depends on neither, so printing never needs the encoder.
#include <QString>
#include <vector>

struct SimboloBarras {
    QString simbologia; // "PDF417", "I2of5"
    QString texto; // the data encoded
    int filas = 0; // rows of modules (PDF417 rows; 1 for a linear code)
    int ancho = 0; // modules across
    int columnas = 0; // PDF417 data columns
    int nivelError = 0; // PDF417 error-correction level
    std::vector<std::vector<bool>> modulos; // [fila][modulo], true = dark
    bool Oscuro(int fila, int col) const { return modulos[size_t(fila)][size_t(col)]; }
};

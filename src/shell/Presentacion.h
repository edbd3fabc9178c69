#pragma once
// What every page handed in shares: the page record (each value followed by
// "|"), the submission line built from it with the program's version, the
// writer of the submission file's lines, and the stamp's settings for the
// pages of the registration and the annual return.
//
// A page ends the same way wherever it is printed: finish the record, make the
// line, stamp the line on the page (Imp_Mancha with ManchaRegistro), write the
// line with Diskette_CP01; the caller offers the diskette copy once the last
// line of the print is written (OfrecerCopia).
#include "shell/Mancha.h"

#include <QString>

namespace Presentacion {

// The record form of a date: day-month-year without leading zeros
// ("09/11/2004" gives "9-11-2004") when the text reads as a date under the
// regional settings; "" for anything else, the empty text included.
QString FormaFecha(const QString& valor);

// A value as a record field: a "|" or a line break (CR, LF, vertical tab,
// form feed, next line, line and paragraph separators) inside it becomes a
// blank, so free text can neither add a field nor break the line. Nothing
// else is changed: no trimming, no filling.
QString ValorDeRegistro(const QString& valor);

// A page record: values appended in printing order, each as ValorDeRegistro
// and followed by "|", so the record has exactly one field per value.
class RegistroPagina {
public:
    void Agregar(const QString& valor);
    void AgregarFecha(const QString& valor); // FormaFecha of the value
    const QString& Texto() const { return texto_; }
    int Campos() const { return campos_; } // values appended

private:
    QString texto_;
    int campos_ = 0;
};

// The longest record a submission line carries whole.
constexpr int kLargoRegistro = 2700;

// "V" major "." minor "|" record "|OK"; a record of kLargoRegistro characters
// or more is cut to its first kLargoRegistro characters and ends in "|FDat".
QString LineaPresentacion(const QString& registro, int mayor, int menor);
// The same with the version of this build.
QString LineaPresentacion(const QString& registro);

// The file name of a print: prefix, form number, ".txt" ("CP01_2500000000.txt").
QString NombreArchivo(const QString& prefijo, const QString& numero);

// Writes the line, scrambled with the form number as key, to
// CarpetaArchivos() & NombreArchivo(prefijo, numero): mode 1 replaces the file
// (the line becomes its only line), any other mode appends and creates the
// file when it is missing. "Archivos" is created when missing. The caller's
// line is emptied once written. False, with "No se pudo escribir el archivo ",
// the full path and the cause in *error, when the file could not be written;
// the file and the line are then left as they were.
bool Diskette_CP01(const QString& prefijo, const QString& numero, QString& linea, int modo, QString* error = nullptr);

// Offers the diskette copy of the print's file (MiModulo::CopiaDisquete).
void OfrecerCopia(const QString& prefijo, const QString& numero);

// The stamp of the registration pages: 7 cm from the left and 24.7 cm from the
// top, 7 x 3.3 cm, counted at 567 twips to the centimetre whatever the
// printer's resolution; error-correction level 2, modules of 0.01 inch, rows
// as the encoder needs and the columns whose symbol best fills the
// rectangle's proportions for this line. A line that no symbol holds gets an
// empty rectangle: Imp_Mancha then draws nothing, never a symbol of a shortened line.
AjustesMancha ManchaRegistro(const QString& linea);
// The same settings for a stamp at another place (left, top, width, height in
// twips, 567 to the centimetre): the annual return's pages.
AjustesMancha ManchaEn(const QString& linea, double izquierda, double arriba, double ancho, double alto);

} // namespace Presentacion

#pragma once
// The printer set-up every printout passes through before it draws: the
// printer dialog, then a check that the paper is at least A4 in portrait.
#include <QString>

class QPrinter;
class QWidget;

// True: go on with the printout, on VSPrinter::Impresora() as chosen.
// False: the dialog was cancelled ("Operación cancelada por el usuario...")
// or the user declined a sheet smaller than A4.
// `archivo` (NombreArchivoImpreso) is the name the dialog proposes when the
// printout goes to a file: in the folder of the last file printed to in this
// run, or the dialog's own folder (the program keeps no settings, so a run
// starts there), never the last file's name, so that one form's file is not
// written over another's. Replacing a file that exists is still asked in
// the dialog, No by default.
bool DialogoImpresora(QWidget* padre = nullptr, const QString& archivo = QString());

// The file name of a printout kept as a PDF: the form and its period, joined
// by "_", with what a file name cannot hold turned into "-":
// ("CP03", "03/2004") -> "CP03_03-2004.pdf"; an empty period is left out.
QString NombreArchivoImpreso(const QString& formulario, const QString& periodo = QString());
// Puts `archivo` where the printer dialog proposes its file.
void ProponerArchivo(QPrinter& impresora, const QString& archivo);

// Width and height, in millimetres, of the sheet the chosen printer prints on.
void MedidasHoja(double& anchoMm, double& altoMm);

#pragma once
// The printer set-up every printout passes through before it draws: the
// printer dialog, then a check that the paper is at least A4 in portrait.
class QWidget;

// True: go on with the printout, on VSPrinter::Impresora() as chosen.
// False: the dialog was cancelled ("Operación cancelada por el usuario...")
// or the user declined a sheet smaller than A4.
bool DialogoImpresora(QWidget* padre = nullptr);

// Width and height, in millimetres, of the sheet the chosen printer prints on.
void MedidasHoja(double& anchoMm, double& altoMm);

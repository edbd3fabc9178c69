#pragma once
// The counterparty of a register row, typed as the register tests need it:
// every box the save requires, the amounts left to each test.
#include "agents/VentanaRegistro.h"

#include <QComboBox>
#include <QLineEdit>

inline void LlenarContraparte(VentanaRegistro& f, const QString& nombre = QStringLiteral("PEREZ JUAN"))
{
    f.Contribuyente0->setText(nombre);
    f.Text1(10)->setText(QStringLiteral("SAN MARTIN"));
    f.Entero(0)->setText(QStringLiteral("100"));
    f.Text1(12)->setText(QStringLiteral("4000"));
    f.Text1(3)->setText(QStringLiteral("CAPITAL"));
    f.Combo10->setEditText(QStringLiteral("VALDORA"));
    f.Fecha(0)->setText(QStringLiteral("10/06/2004"));
}

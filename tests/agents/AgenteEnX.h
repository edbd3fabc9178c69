#pragma once
// The agent of the real-X agents' window tests: the withholding and
// collection agent numbers, the day 5 January 2005 and the indices of the
// two December days its payments read, on a fresh data file; windows keep no
// design size.
#include "helper_agentes.h"
#include "helper_pagos.h"
#include "platform/AccesoDatos.h"
#include "platform/Entorno.h"
#include "platform/Ventana.h"
#include "support/BaseTemporal.h"
#include "support/EventosX.h"

#include <QDate>

class AgenteEnX : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConBaseTemporal::SetUp();
        Ventana::FijarLineaDeComandos(QString());
        Entorno::FijarHoy(QDate(2005, 1, 5));
        AccesoDatos& d = base->Datos();
        agente = NuevoAgente(d);
        d.Ejecutar(QStringLiteral("UPDATE CMD SET CMD_NumAgentePercepcion = '5678/9'"), QStringLiteral("OK"));
        for (const QDate& dia : {QDate(2004, 12, 15), QDate(2004, 12, 9)}) PonerIndice(d, dia, 10);
    }
    void TearDown() override
    {
        Entorno::FijarHoy(QDate());
        if (base) ConBaseTemporal::TearDown();
    }

    Agente agente;
};

#pragma once
// The agent of the agents' print and write tests: the day 5 January 2005,
// the index of every day of that month (no box of a missing one), and the
// printouts' "Archivos" in the data file's folder, on a fresh data file; and
// its windows opened as the payment window opens them.
#include "agents/Frm_ARP.h"
#include "helper_agentes.h"
#include "helper_pagos.h"
#include "platform/Entorno.h"
#include "platform/Ventana.h"
#include "shell/MiModulo.h"
#include "support/BaseTemporal.h"

#include <QDate>
#include <QDir>
#include <memory>

class AgenteEnEnero : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        Ventana::FijarLineaDeComandos(QString());
        Entorno::FijarHoy(QDate(2005, 1, 5));
        agente = NuevoAgente(base->Datos());
        for (int dia = 1; dia <= 31; ++dia) PonerIndice(base->Datos(), QDate(2005, 1, dia), 10);
        MiModulo::MiPath = base->Carpeta() + QStringLiteral("/");
        QDir().mkpath(base->Carpeta() + QStringLiteral("/Archivos"));
    }
    void TearDown() override
    {
        MiModulo::MiPath.clear();
        Entorno::FijarHoy(QDate());
        Entorno::FijarRnd({});
        ConBaseTemporal::TearDown();
    }
    std::unique_ptr<Frm_ARP> Pagos()
    {
        EntradaARP e;
        e.cmdId = agente.cmd;
        e.contribuyente = QStringLiteral("  AGENTE DE PRUEBA SA");
        e.cp01Id = QString::number(agente.cp01);
        auto f = std::make_unique<Frm_ARP>(e);
        f->Form_Activate();
        return f;
    }
    // A register of the agent under `numAgente`, its first row loaded.
    template <class V, class Entrada>
    std::unique_ptr<V> Registro(const QString& numAgente)
    {
        Entrada e;
        e.cmdId = agente.cmd;
        e.contribuyente = QStringLiteral("AGENTE DE PRUEBA SA");
        e.numAgente = numAgente;
        e.cp01Id = QString::number(agente.cp01);
        auto f = std::make_unique<V>(e);
        f->Form_Activate();
        f->Cmb_Buscar_Click();
        return f;
    }

    Agente agente;
};

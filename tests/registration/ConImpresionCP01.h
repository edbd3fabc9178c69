#pragma once
// The registration's print tests, on a fresh data file: the day 9 November
// 2004 (a Tuesday), the form number 2500000000 (Rnd 0.25), the printouts'
// "Archivos" in the data file's folder, and no diskette drive to offer.
#include "helper_registro.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "registration/Frm_CP01.h"
#include "shell/MiModulo.h"
#include "support/BaseTemporal.h"
#include "support/EventosX.h"

#include <QDate>
#include <QString>
#include <memory>

class ConImpresionCP01 : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2004, 11, 9));
        Entorno::FijarRnd([] { return 0.25; });
        MiModulo::Procesando = false;
        anterior = MiModulo::MiPath;
        MiModulo::MiPath = base->Carpeta() + QStringLiteral("/");
        qunsetenv("ORMELA_DRIVE_A");
        qunsetenv("ORMELA_DRIVE_B");
    }
    void TearDown() override
    {
        MiModulo::MiPath = anterior;
        Entorno::FijarRnd({});
        Entorno::FijarHoy(QDate());
        MiModulo::Procesando = false;
        if (base) ConBaseTemporal::TearDown();
    }

    // The registration window of the taxpayer `cmd` for a filing of kind
    // `tramite` (from the filing `menuCP01Id`, or none), shown; the notices of
    // its opening (a store-opening filing's) take their default answers.
    static std::unique_ptr<Frm_CP01> AbrirCP01(qlonglong cmd, const QString& tramite, int personas,
                                               const QString& menuCP01Id = QString())
    {
        EntradaCP01 e;
        e.cmdId = cmd;
        e.personas = personas;
        e.tramiteElegido = tramite;
        e.menuCP01Id = menuCP01Id;
        Dlg::Guion apertura;
        auto f = std::make_unique<Frm_CP01>(e);
        f->show();
        f->Form_Activate();
        return f;
    }

    // A stored store opening of the filing `cp01`: its name, number "n", its
    // start on 01/11/2004 at "CALLE <name>" 10, TAFI 4103, and one activity,
    // "52311n" ("ACTIVIDAD <name>") from 02/11/2004.
    void Tienda(qlonglong cp01, const QString& nombre, const QString& numero)
    {
        SqliteCrudo& c = base->Crudo();
        ASSERT_TRUE(c.Ejecutar(
            QStringLiteral("INSERT INTO Form_Cp01_Comercios (Cp01_ID, Com_Activ_Nombre, Com_Activ_ComerNum, "
                           "Com_Activ_FhInicio, Com_Activ_Domicilio, Com_Activ_DomicNumero, Com_Activ_Localidad, "
                           "Com_Activ_CodPostal) VALUES (%1, '%2', '%3', julianday('2004-11-01') - 2415018.5, "
                           "'CALLE %2', '10', 'TAFI', '4103');"
                           "UPDATE Form_Cp01_Comercios SET Com_Com_ID = Com_ID WHERE Com_Com_ID IS NULL;"
                           "INSERT INTO Form_Cp01_Com_Act (Com_ID, Act_Codigo, Act_Denominacion, Act_Fecha) VALUES "
                           "(last_insert_rowid(), '52311%3', 'ACTIVIDAD %2', julianday('2004-11-02') - 2415018.5)")
                .arg(cp01)
                .arg(nombre, numero)))
            << c.Error().toStdString();
    }

    QString anterior;
};

// The same on a real X server: skipped where real X events cannot be had.
class ConImpresionCP01EnX : public ConImpresionCP01 {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConImpresionCP01::SetUp();
    }
};

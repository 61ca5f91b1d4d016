// The correction pane and its forms, the matrix selector and the capture
// settings (the timed readings form) as they are laid out: each shown at a fixed size, and its
// picture (every widget with its texts, geometry, visibility, size hints and layouts, then each
// page of its stack brought to the front, and the focus chain) compared with the stored one in
// forms/. A form rebuilt another way (from a designer file) must give the same picture: what a user
// sees, and the room the form asks for, stay as they were.

#include <testsupport/formpicture.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <sondrel/correction/calibrationpane.h>
#include <sondrel/correction/matchcorrectioncalculator.h>
#include <sondrel/correction/matchcorrectioneditorwidget.h>
#include <sondrel/correction/matchcorrectionsetup.h>
#include <sondrel/correction/matchwizard.h>
#include <sondrel/correction/matrixcorrectionsetup.h>
#include <sondrel/correction/matrixselector.h>
#include <sondrel/correction/overallcorrectionsetup.h>
#include <sondrel/correction/rmatrixeditorwidget.h>
#include <sondrel/correction/spectralmatchcorrectioneditorwidget.h>
#include <sondrel/correction/spectralmatchcorrectionsetup.h>
#include <sondrel/correction/spectralwavelengthcheck.h>
#include <sondrel/widgets/timedreadingswidget.h>

#include <QStackedWidget>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using FormMaker = std::function<QWidget *()>;

// The spectral-match editor over a held correction: an editable one over a
// new correction (its edit page in front), a read-only one over a
// correction of 380 to 780 nm (its match page).
FormMaker correctionFormsSpectralMatch(bool editable)
{
    return [editable] {
        auto *editor = new Sondrel::SpectralMatchCorrectionEditorWidget(editable);
        editor->setSpectralMatchCorrection(
            editable ? Spectrane::SpectralMatchCorrectionPtr(new Spectrane::SpectralMatchCorrection)
                     : Spectrane::SpectralMatchCorrectionPtr(new Spectrane::SpectralMatchCorrection(
                         QStringLiteral("Lamp A"),
                         Spectrane::Spectrum(380, 780, 1, QVector<double>(401, 1.0)))));
        return editor;
    };
}

// The match correction calculator, editable or read-only.
FormMaker correctionFormsMatchCalculator(bool editable)
{
    return [editable] { return new Sondrel::MatchCorrectionCalculator(editable); };
}

// One page of the match wizard, on its own.
template<typename Page> FormMaker correctionFormsMatchWizardPage()
{
    return [] { return new Page; };
}

// A correction list page before any meter is chosen, without an
// application: every widget of its form is there, the page disabled.
template<typename Setup> FormMaker correctionFormsSetup()
{
    return [] { return new Setup(nullptr); };
}

// The R-matrix editor over a held matrix of version 2 (shown as 3), whose
// values show as many digits as they have: editable (OK and Cancel shown)
// or read-only, as the matrix page shows it.
FormMaker correctionFormsRMatrixEditor(bool editable)
{
    return [editable] {
        auto *editor = new Sondrel::RMatrixEditorWidget(editable);
        editor->setMatrix(Spectrane::RMatrixPtr(
            new Spectrane::RMatrix(QStringLiteral("Lab"), 2, 1.0245, -0.0131, 0.0049, 0.0087,
                                   0.985818, -0.00212, -4.35e-05, 0.0154, 1.10375)));
        return editor;
    };
}

} // namespace

Q_DECLARE_METATYPE(FormMaker)

class TestCorrectionForms : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    void pictureStaysAsStored_data()
    {
        QTest::addColumn<FormMaker>("make");
        QTest::addColumn<QString>("file");
        QTest::newRow("spectral match, editable")
            << correctionFormsSpectralMatch(true) << QStringLiteral("spectralmatcheditable.txt");
        QTest::newRow("spectral match, read-only")
            << correctionFormsSpectralMatch(false) << QStringLiteral("spectralmatchreadonly.txt");
        QTest::newRow("match calculator, editable")
            << correctionFormsMatchCalculator(true)
            << QStringLiteral("matchcalculatoreditable.txt");
        QTest::newRow("match calculator, read-only")
            << correctionFormsMatchCalculator(false)
            << QStringLiteral("matchcalculatorreadonly.txt");
        QTest::newRow("match wizard, information page")
            << correctionFormsMatchWizardPage<Sondrel::MatchInfoPage>()
            << QStringLiteral("matchwizardinfo.txt");
        QTest::newRow("match wizard, measurement page")
            << correctionFormsMatchWizardPage<Sondrel::MatchMeasurementPage>()
            << QStringLiteral("matchwizardmeasurement.txt");
        QTest::newRow("match wizard, final page")
            << correctionFormsMatchWizardPage<Sondrel::MatchFinalPage>()
            << QStringLiteral("matchwizardfinal.txt");
        QTest::newRow("match wizard, reference page")
            << correctionFormsMatchWizardPage<Sondrel::MatchReferencePage>()
            << QStringLiteral("matchwizardreference.txt");
        QTest::newRow("matrix setup, no meter")
            << correctionFormsSetup<Sondrel::MatrixCorrectionSetup>()
            << QStringLiteral("matrixsetup.txt");
        QTest::newRow("R-matrix editor, editable")
            << correctionFormsRMatrixEditor(true) << QStringLiteral("rmatrixeditable.txt");
        QTest::newRow("R-matrix editor, read-only")
            << correctionFormsRMatrixEditor(false) << QStringLiteral("rmatrixreadonly.txt");
        QTest::newRow("spectral match setup, no meter")
            << correctionFormsSetup<Sondrel::SpectralMatchCorrrectionSetup>()
            << QStringLiteral("spectralmatchsetup.txt");
        QTest::newRow("match setup, no meter")
            << correctionFormsSetup<Sondrel::MatchCorrrectionSetup>()
            << QStringLiteral("matchsetup.txt");
        QTest::newRow("correction pane, no meter")
            << correctionFormsSetup<Sondrel::CalibrationPane>()
            << QStringLiteral("calibrationpane.txt");
        QTest::newRow("match editor, editable")
            << FormMaker([] { return new Sondrel::MatchCorrectionEditorWidget(true); })
            << QStringLiteral("matcheditoreditable.txt");
        QTest::newRow("match editor, read-only")
            << FormMaker([] { return new Sondrel::MatchCorrectionEditorWidget(false); })
            << QStringLiteral("matcheditorreadonly.txt");
        QTest::newRow("matrix selector") << FormMaker([] { return new Sondrel::MatrixSelector(2); })
                                         << QStringLiteral("matrixselector.txt");
        QTest::newRow("overall setup, no meter")
            << FormMaker([] { return new Sondrel::OverallCorrectionSetup; })
            << QStringLiteral("overallsetup.txt");
        QTest::newRow("wavelength check, no meter")
            << correctionFormsSetup<Sondrel::SpectralWavelengthCheck>()
            << QStringLiteral("wavelengthcheck.txt");
        QTest::newRow("timed readings, no application")
            << FormMaker([] { return new Sondrel::TimedReadingsWidget(nullptr); })
            << QStringLiteral("timedreadings.txt");
    }

    // The form as it opens, then each page of its stack brought to the
    // front: the picture of each equals the stored one.
    void pictureStaysAsStored()
    {
        QFETCH(FormMaker, make);
        QFETCH(QString, file);
        std::unique_ptr<QWidget> form(make());
        form->resize(700, 600);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QString picture = TestSupport::FormPicture::of(form.get());
        if (auto *stack = form->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))) {
            for (int page = 0; page < stack->count(); ++page) {
                stack->setCurrentIndex(page);
                picture += QStringLiteral("page %1 in front:\n").arg(page)
                    + TestSupport::FormPicture::of(stack->widget(page));
            }
        }
        QString difference;
        QVERIFY2(TestSupport::FormPicture::matches(
                     picture, QStringLiteral(TEST_SOURCE_DIR "/tests/forms/") + file, &difference),
                 qPrintable(difference));
    }
};

VISTREL_TEST(TestCorrectionForms)
#include "tst_correctionforms.moc"

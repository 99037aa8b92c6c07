#include "renderbackend.h"

#include <QTest>

using RenderBackend::Choice;

class TestRenderBackend : public QObject
{
    Q_OBJECT

private slots:
    void decide_data()
    {
        QTest::addColumn<QString>("override");
        QTest::addColumn<bool>("userChose");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("forcedSoftwareGl");
        QTest::addColumn<bool>("renderNode");
        QTest::addColumn<QString>("glRenderer"); // "-" = no context can be made
        QTest::addColumn<bool>("software");
        QTest::addColumn<bool>("probed");

        const QString llvm = QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)");
        const QString intel = QStringLiteral("Mesa Intel(R) UHD Graphics 620 (KBL GT2)");
        QTest::newRow("x11, GPU") << "" << false << "xcb" << false << true << intel << false << true;
        QTest::newRow("x11, llvmpipe") << "" << false << "xcb" << false << true << llvm << true << true;
        QTest::newRow("x11, no context") << "" << false << "xcb" << false << true << "-" << true << true;
        QTest::newRow("x11, no GPU device") << "" << false << "xcb" << false << false << intel << true << false;
        QTest::newRow("wayland, softpipe") << "" << false << "wayland-egl" << false << true << "softpipe" << true << true;
        QTest::newRow("LIBGL_ALWAYS_SOFTWARE") << "" << false << "xcb" << true << true << intel << true << false;
        QTest::newRow("override software on GPU") << "software" << false << "xcb" << false << true << intel << true << false;
        QTest::newRow("override opengl on llvmpipe") << "opengl" << false << "xcb" << false << false << llvm << false << false;
        QTest::newRow("override default") << "default" << false << "xcb" << false << false << llvm << false << false;
        QTest::newRow("user's QT_QUICK_BACKEND wins") << "software" << true << "xcb" << false << false << llvm << false << false;
        QTest::newRow("windows keeps its own") << "" << false << "windows" << false << false << "-" << false << false;
        QTest::newRow("offscreen tests keep theirs") << "" << false << "offscreen" << false << false << "-" << false << false;
        QTest::newRow("unknown override is auto") << "vulkan" << false << "xcb" << false << true << llvm << true << true;
    }

    void decide()
    {
        QFETCH(QString, override);
        QFETCH(bool, userChose);
        QFETCH(QString, platform);
        QFETCH(bool, forcedSoftwareGl);
        QFETCH(bool, renderNode);
        QFETCH(QString, glRenderer);
        QFETCH(bool, software);
        QFETCH(bool, probed);

        RenderBackend::Facts facts;
        facts.override = override;
        facts.userChoseBackend = userChose;
        facts.platform = platform;
        facts.forcedSoftwareGl = forcedSoftwareGl;
        facts.hasRenderNode = renderNode;
        int probes = 0;
        const Choice choice = RenderBackend::decide(facts, [&]() -> std::optional<QString> {
            ++probes;
            if (glRenderer == QLatin1String("-"))
                return std::nullopt;
            return glRenderer;
        });
        QCOMPARE(choice == Choice::Software, software);
        // The probe loads the whole OpenGL stack: it must not run when the facts already decide.
        QCOMPARE(probes, probed ? 1 : 0);
    }

    void softwareRasterisers_data()
    {
        QTest::addColumn<QString>("renderer");
        QTest::addColumn<bool>("software");
        QTest::newRow("llvmpipe") << "llvmpipe (LLVM 15.0.6, 256 bits)" << true;
        QTest::newRow("softpipe") << "softpipe" << true;
        QTest::newRow("swrast") << "Mesa DRI swrast" << true;
        QTest::newRow("SwiftShader") << "Google SwiftShader" << true;
        QTest::newRow("Windows GDI") << "GDI Generic" << true;
        QTest::newRow("AMD") << "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)" << false;
        QTest::newRow("NVIDIA") << "NVIDIA GeForce GTX 1050/PCIe/SSE2" << false;
        QTest::newRow("virgl") << "virgl (Mesa)" << false;
        QTest::newRow("empty") << "" << false;
    }

    void softwareRasterisers()
    {
        QFETCH(QString, renderer);
        QFETCH(bool, software);
        QCOMPARE(RenderBackend::isSoftwareRasteriser(renderer), software);
    }
};

QTEST_GUILESS_MAIN(TestRenderBackend)
#include "tst_renderbackend.moc"

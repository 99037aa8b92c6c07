/*
 * Checks how the rendering backend is picked from a record of facts about the machine, plus a
 * callback that names the OpenGL renderer on demand. Each table row supplies both the facts and
 * the callback's answer, so no real context is created. The decision test compares the outcome and
 * also how often the callback ran, because asking is costly. A second table covers the name
 * matching that separates software renderers from hardware ones.
 */
#include "renderbackend.h"

#include <QTest>

using RenderBackend::Choice;

class TestRenderBackend : public QObject
{
    Q_OBJECT

  private slots:
    void decide_data()
    {
        // decide() fetches these columns by name and exact type, and each row streams its values
        // in the order declared here.
        QTest::addColumn<QString>("override");
        QTest::addColumn<bool>("userChose");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("forcedSoftwareGl");
        QTest::addColumn<bool>("renderNode");
        QTest::addColumn<QString>("glRenderer"); // "-" = no context can be made
        // False stands for any choice other than Choice::Software, so the rows do not tell apart
        // "use OpenGL" and "leave the default alone".
        QTest::addColumn<bool>("software");
        QTest::addColumn<bool>("probed");
        QTest::addColumn<bool>("filter"); // the saved appearance has a window filter on

        const QString llvm = QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)");
        const QString intel = QStringLiteral("Mesa Intel(R) UHD Graphics 620 (KBL GT2)");
        QTest::newRow("x11, GPU") << "" << false << "xcb" << false << true << intel << false << true << false;
        QTest::newRow("x11, llvmpipe")
            << "" << false << "xcb" << false << true << llvm << true << true << false;
        QTest::newRow("x11, no context")
            << "" << false << "xcb" << false << true << "-" << true << true << false;
        // A missing render node settles the matter without a probe. The renderer string is a
        // hardware one, so the software result cannot have come from it.
        QTest::newRow("x11, no GPU device")
            << "" << false << "xcb" << false << false << intel << true << false << false;
        QTest::newRow("wayland, softpipe")
            << "" << false << "wayland-egl" << false << true << "softpipe" << true << true << false;
        QTest::newRow("LIBGL_ALWAYS_SOFTWARE")
            << "" << false << "xcb" << true << true << intel << true << false << false;
        QTest::newRow("override software on GPU")
            << "software" << false << "xcb" << false << true << intel << true << false << false;
        // Everything else here points to software: no render node and an llvmpipe renderer. Only
        // the override can produce the expected result.
        QTest::newRow("override opengl on llvmpipe")
            << "opengl" << false << "xcb" << false << false << llvm << false << false << false;
        QTest::newRow("override default")
            << "default" << false << "xcb" << false << false << llvm << false << false << false;
        // The two settings conflict on purpose. With userChose set, even an override of "software"
        // is not followed.
        QTest::newRow("user's QT_QUICK_BACKEND wins")
            << "software" << true << "xcb" << false << false << llvm << false << false << false;
        // With no render node and no context, "xcb" would end in software. The different result
        // shows that the platform is taken into account first.
        QTest::newRow("windows keeps its own")
            << "" << false << "windows" << false << false << "-" << false << false << false;
        QTest::newRow("offscreen tests keep theirs")
            << "" << false << "offscreen" << false << false << "-" << false << false << false;
        // A window filter keeps OpenGL whenever a context can be made: only shaders draw it.
        QTest::newRow("filter, llvmpipe")
            << "" << false << "xcb" << false << true << llvm << false << true << true;
        // Compare "x11, no GPU device": the filter turns off that shortcut, the probe runs once,
        // and llvmpipe is accepted.
        QTest::newRow("filter, no GPU device")
            << "" << false << "xcb" << false << false << llvm << false << true << true;
        QTest::newRow("filter, LIBGL_ALWAYS_SOFTWARE")
            << "" << false << "xcb" << true << true << llvm << false << true << true;
        QTest::newRow("filter, no context")
            << "" << false << "xcb" << false << true << "-" << true << true << true;
        // An explicit override outranks the filter's need for shaders, and again no probe is made.
        QTest::newRow("filter, override software")
            << "software" << false << "xcb" << false << true << llvm << true << false << true;
        QTest::newRow("filter, offscreen")
            << "" << false << "offscreen" << false << false << "-" << false << false << true;
        QTest::newRow("unknown override is auto")
            << "vulkan" << false << "xcb" << false << true << llvm << true << true << false;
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
        QFETCH(bool, filter);

        RenderBackend::Facts facts;
        facts.needsShaders = filter;
        facts.override = override;
        facts.userChoseBackend = userChose;
        facts.platform = platform;
        facts.forcedSoftwareGl = forcedSoftwareGl;
        facts.hasRenderNode = renderNode;
        int probes = 0;
        // std::nullopt means that no context could be made, which is a different answer from a
        // context with an empty renderer name. The counter is captured by reference so the calls
        // can be checked afterwards.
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
        // This hardware renderer also has "LLVM" in its name, so matching on that word alone would
        // take it for llvmpipe.
        QTest::newRow("AMD") << "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)" << false;
        QTest::newRow("NVIDIA") << "NVIDIA GeForce GTX 1050/PCIe/SSE2" << false;
        QTest::newRow("virgl") << "virgl (Mesa)" << false;
        // A renderer without a name is not counted as software.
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

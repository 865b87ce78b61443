#include "MainWindowFixture.h"
#include "ReferencesWindow.h"
#include "RenameSheet.h"
#include "TestTheme.h"
#include "ThemeTree.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

// A theme's Sass sheets in the real window: a partial is used by the sheet that imports it, a
// rename keeps the import right as it was written, and a partial nothing imports is unused.
class TestStyleImports : public QObject
{
    Q_OBJECT

    struct Site {
        TestTheme theme;
        QString main;
        Site()
        {
            main =
                theme.addFile(QStringLiteral("src/scss/main.scss"), "@use \"sass:math\";\n"
                                                                    "@import \"base/variables\";\n"
                                                                    "@use 'mixins';\n");
            theme.addFile(QStringLiteral("src/scss/base/_variables.scss"), "$brand: #c33;\n");
            theme.addFile(QStringLiteral("src/scss/_mixins.scss"), "@mixin a {}\n");
            theme.addFile(QStringLiteral("src/scss/_orphan.scss"), "a { color: red }\n");
            theme.addFile(QStringLiteral("package.json"),
                          "{ \"scripts\": { \"css\": \"sass src/scss/main.scss out.css\" } }\n");
        }
    };

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void partial_usedByItsImporterAndRenamedThere()
    {
        Site site;
        MainWindowFixture ui;
        ui.openTheme(site.theme.path());
        ui.tree()->selectPath(site.theme.pathOf(QStringLiteral("src/scss/base/_variables.scss")));
        QTRY_COMPARE(ui.usedByLabel()->accessibleName(),
                     QStringLiteral("Used by src/scss/main.scss (1)"));

        RenameSheet* sheet = ui.openRenameSheet();
        QVERIFY(sheet && sheet->referencesLabel && sheet->updateReferencesBox);
        QCOMPARE(sheet->referencesLabel->text(), QStringLiteral("1 reference in 1 file"));
        QVERIFY(sheet->updateReferencesBox->isChecked());
        sheet->nameField->setText(QStringLiteral("_colors.scss"));
        QTest::mouseClick(sheet->okButton, Qt::LeftButton);
        QTRY_VERIFY(!ui.window->findChild<RenameSheet*>());
        QCOMPARE(ui.platform.messages, QStringList());
        QCOMPARE(fileContents(site.main), QByteArray("@use \"sass:math\";\n"
                                                     "@import \"base/colors\";\n"
                                                     "@use 'mixins';\n"));
        QTRY_COMPARE(ui.usedByLabel()->accessibleName(),
                     QStringLiteral("Used by src/scss/main.scss (1)"));
    }

    void partial_unusedWhenNothingImportsIt()
    {
        Site site;
        MainWindowFixture ui;
        ui.openTheme(site.theme.path());
        ui.clickToolbar(QStringLiteral("CheckReferences"));
        auto* window = ui.window->findChild<ReferencesWindow*>();
        QVERIFY(window);
        QStringList unused;
        for (int i = 0; i < window->unusedGroup()->childCount(); ++i)
            unused.append(window->unusedGroup()->child(i)->text(0));
        QCOMPARE(unused, QStringList{"src/scss/_orphan.scss"});
        QCOMPARE(window->brokenGroup()->text(0), QStringLiteral("Broken References (0)"));
    }
};

QTEST_MAIN(TestStyleImports)
#include "tst_styleImports.moc"

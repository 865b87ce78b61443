#include "FindWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(FindWindow::Action)

class FindWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void window_hasTheControlsInPlace_data();
    void window_hasTheControlsInPlace();
    void window_isAFixedModalFindWindow();
    void buttons_enabledByTheFields_data();
    void buttons_enabledByTheFields();
    void open_offersTheLastSearch_data();
    void open_offersTheLastSearch();
    void action_closesTheWindowThenRequests_data();
    void action_closesTheWindowThenRequests();
    void returnKey_pressesFind();
    void cancel_closesWithoutRequest_data();
    void cancel_closesWithoutRequest();

private:
    void open(const QString& lastSearch = {});
    QLineEdit* field(const QString& name) const;
    QPushButton* button(const QString& caption) const;

    QWidget* m_parent = nullptr;
    QPointer<FindWindow> m_window;
};

void FindWindowTest::init()
{
    m_parent = new QWidget;
    m_parent->resize(800, 600);
    m_parent->show();
}

void FindWindowTest::cleanup()
{
    delete m_parent; // takes an open find window with it
}

void FindWindowTest::open(const QString& lastSearch)
{
    m_window = new FindWindow(m_parent, lastSearch);
    m_window->show();
}

QLineEdit* FindWindowTest::field(const QString& name) const
{
    for (QLineEdit* edit : m_window->findChildren<QLineEdit*>()) {
        if (edit->accessibleName() == name)
            return edit;
    }
    qFatal("no field named %s", qPrintable(name));
}

QPushButton* FindWindowTest::button(const QString& caption) const
{
    for (QPushButton* push : m_window->findChildren<QPushButton*>()) {
        if (push->accessibleName() == caption)
            return push;
    }
    qFatal("no button named %s", qPrintable(caption));
}

void FindWindowTest::window_hasTheControlsInPlace_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");

    QTest::addRow("Find label") << "QLabel"
                                << "Find" << QRect(19, 9, 100, 20);
    QTest::addRow("Find field") << "QLineEdit"
                                << "Find" << QRect(20, 31, 255, 22);
    QTest::addRow("Replace With label") << "QLabel"
                                        << "Replace With" << QRect(20, 54, 100, 20);
    QTest::addRow("Replace With field") << "QLineEdit"
                                        << "Replace With" << QRect(20, 76, 255, 22);
    QTest::addRow("Find button") << "QPushButton"
                                 << "Find" << QRect(294, 11, 100, 20);
    QTest::addRow("Replace button") << "QPushButton"
                                    << "Replace" << QRect(294, 44, 100, 20);
    QTest::addRow("Replace All button") << "QPushButton"
                                        << "Replace All" << QRect(294, 77, 100, 20);
    QTest::addRow("Cancel button") << "QPushButton"
                                   << "Cancel" << QRect(294, 109, 100, 20);
}

void FindWindowTest::window_hasTheControlsInPlace()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QRect, geometry);

    open();
    QList<QWidget*> matches;
    for (QWidget* child : m_window->findChildren<QWidget*>()) {
        if (child->metaObject()->className() == kind && child->accessibleName() == name)
            matches.append(child);
    }
    QCOMPARE(matches.size(), 1);
    QCOMPARE(matches.first()->geometry(), geometry);
    if (auto* label = qobject_cast<QLabel*>(matches.first()))
        QCOMPARE(label->text(), name);
    if (auto* push = qobject_cast<QPushButton*>(matches.first()))
        QCOMPARE(push->text(), name);
}

void FindWindowTest::window_isAFixedModalFindWindow()
{
    open();
    QCOMPARE(m_window->windowTitle(), QString("Find"));
    QCOMPARE(m_window->size(), QSize(414, 152));
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    QCOMPARE(m_window->windowModality(), Qt::WindowModal);
    QCOMPARE(m_window->parentWidget(), m_parent);
    QVERIFY(button("Find")->isDefault());

    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QVERIFY(field("Find")->hasFocus());
    QTest::keyClick(field("Find"), Qt::Key_Tab);
    QVERIFY(field("Replace With")->hasFocus());
}

void FindWindowTest::buttons_enabledByTheFields_data()
{
    QTest::addColumn<QString>("findText");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("findEnabled");
    QTest::addColumn<bool>("replaceEnabled");

    QTest::addRow("both empty") << ""
                                << "" << false << false;
    QTest::addRow("find text only") << "cat"
                                    << "" << true << false;
    QTest::addRow("replacement only") << ""
                                      << "dog" << false << false;
    QTest::addRow("both") << "cat"
                          << "dog" << true << true;
    QTest::addRow("blank counts as text") << " "
                                          << " " << true << true;
}

void FindWindowTest::buttons_enabledByTheFields()
{
    QFETCH(QString, findText);
    QFETCH(QString, replacement);
    QFETCH(bool, findEnabled);
    QFETCH(bool, replaceEnabled);

    open();
    // Typed in either order, the states follow both fields.
    QTest::keyClicks(field("Replace With"), replacement);
    QTest::keyClicks(field("Find"), findText);
    QCOMPARE(button("Find")->isEnabled(), findEnabled);
    QCOMPARE(button("Replace")->isEnabled(), replaceEnabled);
    QCOMPARE(button("Replace All")->isEnabled(), replaceEnabled);
    QVERIFY(button("Cancel")->isEnabled());

    // Emptying a field takes the buttons that need it back.
    field("Find")->clear();
    QVERIFY(!button("Find")->isEnabled());
    QVERIFY(!button("Replace")->isEnabled());
    QVERIFY(!button("Replace All")->isEnabled());
}

void FindWindowTest::open_offersTheLastSearch_data()
{
    QTest::addColumn<QString>("lastSearch");
    QTest::addRow("nothing searched yet") << "";
    QTest::addRow("last search") << " cat";
}

void FindWindowTest::open_offersTheLastSearch()
{
    QFETCH(QString, lastSearch);

    open(lastSearch);
    QCOMPARE(field("Find")->text(), lastSearch);
    QCOMPARE(field("Replace With")->text(), QString());
    QCOMPARE(button("Find")->isEnabled(), !lastSearch.isEmpty());
    QVERIFY(!button("Replace")->isEnabled());
    QVERIFY(!button("Replace All")->isEnabled());
}

void FindWindowTest::action_closesTheWindowThenRequests_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<FindWindow::Action>("action");

    QTest::addRow("Find") << "Find"
                          << "" << FindWindow::Action::Find;
    QTest::addRow("Find with a replacement") << "Find"
                                             << "dog" << FindWindow::Action::Find;
    QTest::addRow("Replace") << "Replace"
                             << "dog" << FindWindow::Action::Replace;
    QTest::addRow("Replace All") << "Replace All"
                                 << "dog" << FindWindow::Action::ReplaceAll;
}

void FindWindowTest::action_closesTheWindowThenRequests()
{
    QFETCH(QString, caption);
    QFETCH(QString, replacement);
    QFETCH(FindWindow::Action, action);

    open("cat ");
    QTest::keyClicks(field("Replace With"), replacement);
    QList<FindWindow::Action> actions;
    QStringList texts;
    bool visibleWhenRequested = true;
    connect(m_window, &FindWindow::requested, this,
            [&](FindWindow::Action requested, const QString& findText, const QString& with) {
                actions.append(requested);
                texts << findText << with;
                visibleWhenRequested = m_window->isVisible();
            });

    QTest::mouseClick(button(caption), Qt::LeftButton);
    QCOMPARE(actions, QList<FindWindow::Action>{action});
    QCOMPARE(texts, (QStringList{"cat ", replacement}));
    QVERIFY(!visibleWhenRequested);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_window.isNull());
}

void FindWindowTest::returnKey_pressesFind()
{
    open("cat");
    QSignalSpy requested(m_window.data(), &FindWindow::requested);
    QTest::keyClick(field("Find"), Qt::Key_Return);
    QCOMPARE(requested.size(), 1);
    QCOMPARE(requested.first().at(0).value<FindWindow::Action>(), FindWindow::Action::Find);
}

void FindWindowTest::cancel_closesWithoutRequest_data()
{
    QTest::addColumn<QString>("how");
    QTest::addRow("Cancel button") << "Cancel button";
    QTest::addRow("close box") << "close box";
    QTest::addRow("Escape") << "Escape";
}

void FindWindowTest::cancel_closesWithoutRequest()
{
    QFETCH(QString, how);

    open("cat");
    QTest::keyClicks(field("Replace With"), "dog");
    QSignalSpy requested(m_window.data(), &FindWindow::requested);
    if (how == "Cancel button")
        QTest::mouseClick(button("Cancel"), Qt::LeftButton);
    else if (how == "close box")
        m_window->close();
    else
        QTest::keyClick(field("Find"), Qt::Key_Escape);

    QVERIFY(!m_window->isVisible());
    QCOMPARE(requested.size(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_window.isNull());
}

QTEST_MAIN(FindWindowTest)
#include "tst_findWindow.moc"

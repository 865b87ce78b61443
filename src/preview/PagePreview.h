#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class PageView;
class PreviewDivider;
class QLabel;
class QVariant;
class QWidget;

// The page preview beside the text: a page of the theme as a browser shows it, following the
// text area's edits of the page and of the style sheets and scripts it uses, unsaved. The
// browser engine is loaded when a preview is first shown.
class PagePreview : public QObject
{
    Q_OBJECT
public:
    // How an edited file bears on the page shown.
    enum class Bearing { None, Page, StyleSheet };

    explicit PagePreview(QWidget* content);
    ~PagePreview() override;

    // Whether this build has the page preview at all.
    static bool isBuiltIn();

    // The pane beside the text area, and the divider between them; hidden until a page is shown.
    QWidget* pane() const { return m_pane; }
    PreviewDivider* divider() const { return m_divider; }
    bool isShown() const;
    // The part of the side beside the text that the pane takes, dragged by the divider.
    double share() const { return m_share; }
    void setShare(double share);
    // The page shown, or empty text.
    const QString& page() const { return m_page; }

    // Shows the page of the theme, starting the engine on the first call. The text area's
    // unsaved text of one file, when given (the bytes a save would write), is shown in place
    // of that file on disk.
    void showPage(const QString& themeFolder, const QString& page, const QString& editedFile = {},
                  const QByteArray& editedBytes = {});
    void hide();
    void setOtherHostsAllowed(bool allowed);

    // The text area's text of the file changed: the preview follows once typing pauses. The
    // text is asked for then, as a save would write it, and has no value once the area no
    // longer holds the file.
    void fileEdited(const QString& path, Bearing bearing,
                    std::function<std::optional<QByteArray>()> bytes);

    // For tests and the benchmark: runs a script in the page shown.
    void runScript(const QString& script, std::function<void(const QVariant&)> result);

Q_SIGNALS:
    // The page finished loading (again).
    void pageLoaded(bool ok);

private:
    bool startEngine();
    void followEdit();

    QWidget* m_pane;
    PreviewDivider* m_divider;
    double m_share = 0.5;
    QLabel* m_note = nullptr;
    QLabel* m_status = nullptr;
    std::unique_ptr<PageView> m_view;
    bool m_engineFailed = false;
    bool m_otherHostsAllowed = false;
    QString m_themeFolder;
    QString m_page;
    QTimer m_editTimer;
    QString m_editedPath;
    Bearing m_editedBearing = Bearing::None;
    std::function<std::optional<QByteArray>()> m_editedBytes;
};

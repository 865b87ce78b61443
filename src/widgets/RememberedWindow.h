#pragma once

#include <QMainWindow>

struct WindowFrame;
class Settings;

// A window that remembers its frame under its title (or a fixed name, for a window whose title
// changes) for the rest of the run, and writes the frames of the run to the window data file
// when it closes.
class RememberedWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit RememberedWindow(Settings& settings, QWidget* parent = nullptr);

    // Applies the frame recorded for this title, or records the present one.
    void applyRememberedFrame();
    // Updates this title's record from the present frame and writes the file.
    void rememberFrame();

    Settings& settings() const { return m_settings; }

    // The name the frame is recorded under: the title, unless a fixed name was given.
    QString frameName() const;
    void setFrameName(const QString& name);

protected:
    // Run after the frame step, as the subclass's own open and close handling.
    virtual void shownFirst() {}
    virtual void closing() {}

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    WindowFrame presentFrame() const;

    Settings& m_settings;
    QString m_frameName;
    bool m_opened = false;
};

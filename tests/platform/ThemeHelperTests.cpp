#include "support/QtTestApplication.h"

#include "platform/PlinthUITools/PlinthPalette.h"
#include "platform/PlinthUITools/PlinthSwitchThemeHelper.h"

#include "oslinux/desktop/DesktopAppearance.h"
#include "oslinux/files/OsRoot.h"
#include "support/TemporaryFolder.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using plinth::ThemeMode;
using vantrel::os::ColorSchemePreference;

// A settings portal that answers Read with a fixed value, served from its own
// thread and bus connection so that the test's blocking call reaches it.
class PortalStandIn : public QDBusVirtualObject {
public:
    explicit PortalStandIn(QVariant answer) : answer_(std::move(answer)) {}

    // Returning false for any other interface or member leaves the message to the connection.
    // Every Read is counted, even one with wrong arguments, and true is returned after either
    // reply.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() != "org.freedesktop.portal.Settings" || message.member() != "Read") {
            return false;
        }
        const auto arguments = message.arguments();
        ++reads_;
        if (arguments.size() == 2 && arguments[0].toString() == "org.freedesktop.appearance" &&
            arguments[1].toString() == "color-scheme") {
            // The portal wraps the setting's variant in another one.
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(answer_))));
        } else {
            // Any other group, key or argument count gets an error reply, so the caller fails at
            // once and does not wait out its timeout.
            connection.send(message.createErrorReply("org.freedesktop.portal.Error.NotFound", "no such setting"));
        }
        return true;
    }

    QString introspect(const QString& /*path*/) const override { return {}; }

    int reads() const { return reads_.load(); }

private:
    QVariant answer_;
    std::atomic<int> reads_{0};
};

class Portal {
public:
    // The process id in the service name keeps test processes that share one session bus from
    // claiming the same name.
    explicit Portal(const QVariant& answer)
        : service_("com.corvish.vantrelmenu.test.portal" + QString::number(getpid())), standIn_(answer)
    {
        thread_.start();
        standIn_.moveToThread(&thread_);
        connection_ = QDBusConnection::connectToBus(QDBusConnection::SessionBus, service_);
        // Ready only if the connection is up, the object is registered at the portal path and the
        // service name is claimed, checked in that order; every test asserts ready() before use.
        registered_ = connection_.isConnected() &&
                      connection_.registerVirtualObject("/org/freedesktop/portal/desktop", &standIn_) &&
                      connection_.registerService(service_);
    }

    ~Portal()
    {
        if (connection_.isConnected()) {
            connection_.unregisterService(service_);
            connection_.unregisterObject("/org/freedesktop/portal/desktop");
        }
        QDBusConnection::disconnectFromBus(service_);
        thread_.quit();
        thread_.wait();
    }

    bool ready() const { return registered_; }
    std::string service() const { return service_.toStdString(); }
    int reads() const { return standIn_.reads(); }

    // What the portal sends when the user changes a setting.
    void settingChanged(const QString& group, const QString& key, const QVariant& value)
    {
        auto signal = QDBusMessage::createSignal("/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings",
                                                 "SettingChanged");
        // The value is wrapped in a QDBusVariant so it goes out as a D-Bus variant, the same way
        // the Read reply carries it.
        signal << group << key << QVariant::fromValue(QDBusVariant(value));
        connection_.send(signal);
    }

private:
    QString service_;
    QThread thread_;
    PortalStandIn standIn_;
    // Starts as an unconnected connection with an empty name until the constructor connects it by
    // the service name.
    QDBusConnection connection_{QString()};
    bool registered_ = false;
};

class ThemeHelper : public ::testing::Test {
protected:
    void SetUp() override
    {
        vantrel::testing::qtApplication();
        if (!QDBusConnection::sessionBus().isConnected()) {
            GTEST_SKIP() << "no session bus (scripts/test-services.sh starts one)";
        }
    }

    vantrel::testing::TemporaryFolder config_;
    // Declared after config_, so the folder exists before XDG_CONFIG_HOME points at it. Members
    // are destroyed in reverse, so the roots are restored before the folder goes.
    vantrel::os::ScopedRoots roots_{{.environment = {{"XDG_CONFIG_HOME", config_.path().string()}}}};
};

TEST_F(ThemeHelper, ReadsThePortalsColourScheme)
{
    // Only the unsigned answers 0, 1 and 2 map to a preference (no preference, dark, light); a
    // number out of that range or a string answer gives nullopt.
    const std::vector<std::pair<QVariant, std::optional<ColorSchemePreference>>> cases{
        {QVariant::fromValue(1U), ColorSchemePreference::dark},
        {QVariant::fromValue(2U), ColorSchemePreference::light},
        {QVariant::fromValue(0U), ColorSchemePreference::noPreference},
        {QVariant::fromValue(7U), std::nullopt},
        {QVariant(QStringLiteral("dark")), std::nullopt},
    };
    for (const auto& [answer, expected] : cases) {
        Portal portal(answer);
        ASSERT_TRUE(portal.ready());
        EXPECT_EQ(vantrel::os::readDesktopColorScheme(2s, portal.service()), expected)
            << answer.toString().toStdString();
    }
    // A service name that nobody owns also gives nullopt rather than an error.
    EXPECT_EQ(vantrel::os::readDesktopColorScheme(2s, "com.corvish.vantrelmenu.test.nobody"), std::nullopt);
}

TEST_F(ThemeHelper, FollowingTheSystemTakesADarkPortalAnswerAndTheChosenModeOverridesIt)
{
    Portal portal(QVariant::fromValue(1U));
    ASSERT_TRUE(portal.ready());
    plinth::PlinthSwitchThemeHelper helper(portal.service());
    // The default with an empty config folder is followSystem, and the portal's answer 1 means
    // dark, so the helper reports dark.
    EXPECT_EQ(helper.themeMode(), ThemeMode::followSystem);
    EXPECT_TRUE(helper.systemAppearanceIsDark());
    EXPECT_TRUE(helper.isDarkAppearance());

    // An explicit mode overrides the portal's dark answer. setThemeModeForSpecificResponder then
    // gives the widget the matching palette, checked through its window colour.
    helper.setThemeMode(ThemeMode::light);
    EXPECT_FALSE(helper.isDarkAppearance());
    QWidget view;
    helper.setThemeModeForSpecificResponder(view);
    EXPECT_EQ(view.palette().color(QPalette::Window), plinth::lightPalette().color(QPalette::Window));

    helper.setThemeMode(ThemeMode::dark);
    EXPECT_TRUE(helper.isDarkAppearance());
    helper.setThemeModeForSpecificResponder(view);
    EXPECT_EQ(view.palette().color(QPalette::Window), plinth::darkPalette().color(QPalette::Window));
}

TEST_F(ThemeHelper, AsksThePortalOnceAndFollowsItsChangeSignals)
{
    Portal portal(QVariant::fromValue(1U));
    ASSERT_TRUE(portal.ready());
    plinth::PlinthSwitchThemeHelper helper(portal.service());
    EXPECT_TRUE(helper.systemAppearanceIsDark());
    EXPECT_TRUE(helper.systemAppearanceIsDark());
    // A second call must not read the portal again.
    EXPECT_EQ(portal.reads(), 1) << "the answer is kept, not asked again";

    // Waits, at most the limit, until the answer is the given one.
    const auto settles = [&helper](bool dark, int limitMilliseconds = 5000) {
        QElapsedTimer elapsed;
        elapsed.start();
        // Events are processed in 10 ms slices so the change signal can reach the helper while the
        // loop waits.
        while (helper.systemAppearanceIsDark() != dark && elapsed.elapsed() < limitMilliseconds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return helper.systemAppearanceIsDark() == dark;
    };
    portal.settingChanged("org.freedesktop.appearance", "color-scheme", QVariant::fromValue(2U));
    EXPECT_TRUE(settles(false)) << "the user chose light";
    // Signals for another key, or for the same key in another group, must leave the answer alone;
    // the 500 ms limit keeps this expected timeout short.
    portal.settingChanged("org.freedesktop.appearance", "accent-color", QVariant::fromValue(1U));
    portal.settingChanged("org.gnome.desktop.interface", "color-scheme", QVariant::fromValue(1U));
    EXPECT_FALSE(settles(true, 500)) << "other settings are not the colour scheme";
    portal.settingChanged("org.freedesktop.appearance", "color-scheme", QVariant::fromValue(1U));
    EXPECT_TRUE(settles(true)) << "back to dark";
    // Signals carry the new value, so following them never needs a second Read.
    EXPECT_EQ(portal.reads(), 1);
}

TEST_F(ThemeHelper, TheReaderNeverWaitsAndHearsAPortalThatStartsLater)
{
    // The name the stand-in takes once it runs; nobody owns it yet.
    const std::string service = "com.corvish.vantrelmenu.test.portal" + std::to_string(getpid());
    // Construction must return at once even though no one owns the name yet and the timeout is 2
    // seconds.
    vantrel::os::DesktopColorScheme scheme(service, 2s);
    int changes = 0;
    const auto subscription = scheme.addChangeHandler([&changes] { ++changes; });
    EXPECT_EQ(scheme.preference(), std::nullopt) << "nothing is known before an answer, and nothing waits for one";

    const auto settles = [&](std::optional<ColorSchemePreference> expected, int limitMilliseconds = 5000) {
        QElapsedTimer elapsed;
        elapsed.start();
        while (scheme.preference() != expected && elapsed.elapsed() < limitMilliseconds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return scheme.preference() == expected;
    };
    // While the name has no owner, there is no answer within 300 ms and the change handler is
    // never called.
    EXPECT_FALSE(settles(ColorSchemePreference::dark, 300)) << "no portal, no answer";
    EXPECT_EQ(changes, 0);

    Portal portal(QVariant::fromValue(1U));
    ASSERT_TRUE(portal.ready());
    EXPECT_TRUE(settles(ColorSchemePreference::dark)) << "the portal is asked once its name appears";
    EXPECT_EQ(changes, 1) << "the first answer is a change";
    EXPECT_EQ(portal.reads(), 1);
}

TEST_F(ThemeHelper, WithoutAPortalPreferenceThePalettesLightnessDecides)
{
    // The palette is saved and restored because the loop sets it for the whole application.
    const QPalette original = QApplication::palette();
    // There are two ways to have no preference: a portal that answers 0, and an invalid QVariant
    // that means no portal at all, with the helper pointed at a name nobody owns.
    for (const QVariant& answer : {QVariant::fromValue(0U), QVariant()}) {
        std::optional<Portal> portal;
        std::string service = "com.corvish.vantrelmenu.test.nobody";
        if (answer.isValid()) {
            portal.emplace(answer);
            ASSERT_TRUE(portal->ready());
            service = portal->service();
        }
        plinth::PlinthSwitchThemeHelper helper(service);
        QApplication::setPalette(plinth::darkPalette());
        // The palette is judged on each call, not kept like the portal answer: one helper gives
        // dark and then light as the application palette changes.
        EXPECT_TRUE(helper.systemAppearanceIsDark());
        QApplication::setPalette(plinth::lightPalette());
        EXPECT_FALSE(helper.systemAppearanceIsDark());
    }
    QApplication::setPalette(original);
}

} // namespace

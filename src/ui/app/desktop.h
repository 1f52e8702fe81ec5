#pragma once
// The desktop program as one object: it owns the engine's records (Program),
// the host, the two serial ports, the settings store, the instance slot and
// the main window, in the order they must be made and undone.
#include <memory>
#include <string>
#include <vector>

#include "core/app/program.h"
#include "core/app/startup.h"
#include "platform/config_store.h"
#include "platform/instance_lock.h"
#include "platform/port_map.h"
#include "platform/serial_port_io.h"
#include "ui/common/qt_host.h"

namespace vt8::ui {

class DemoCable;
class MainWindow;

struct DesktopOptions {
    std::vector<std::string> words;  // the command line without the program's name
    std::string progDir;             // empty: where the catalogue is found for this executable
    std::string appDataDir;          // empty: the user's application data folder
    std::string configFile;          // empty: the usual key file
    std::string lockDir;             // empty: the usual folder of the instance slots
    std::vector<std::string> portEntries;  // "N=DEVICE", over the port map
    bool demo = false;  // the demo link on a virtual cable, its files in a temporary folder
};

class Desktop {
public:
    explicit Desktop(DesktopOptions options);
    ~Desktop();

    // Start-up up to the main window, which exists (not yet shown) when the
    // result is Running.
    StartupResult start();
    // Shows the window and starts the tick.
    void show();
    // After the window closed: the settings written.
    bool finish();

    Program& program() { return *program_; }
    QtHost& host() { return host_; }
    MainWindow* window() { return window_.get(); }

private:
    void loadPorts(const std::string& dataDir);
    bool prepareDemo();
    void startDemo();

    DesktopOptions options_;
    std::string demoFolder_;
    std::unique_ptr<DemoCable> demoCable_;
    QtHost host_;
    platform::PortMap ports_;
    std::unique_ptr<Program> program_;
    platform::SerialPortIo port1_;
    platform::SerialPortIo port2_;
    platform::ConfigStore storage_;
    platform::InstanceLock slot_;
    std::unique_ptr<MainWindow> window_;
};

// The whole program: its exit code (99 without a catalogue).
int RunDesktop(int argc, char** argv);

}  // namespace vt8::ui

/*
 * Joins the position server and the receivers to the rest of the program. Connection changes,
 * version texts and receiver states flow from them into the display snapshot, followed by a
 * repaint of the status band. In the other direction, the user's aircraft state is read from the
 * simulator and passed on as a position sample or as the reference position.
 */
#include "app/RealTrafficLink.hpp"

#include "liveries/ReferenceData.hpp"
#include "services/RunState.hpp"
#include "sim/SimulatorPort.hpp"
#include "status/DisplayState.hpp"
#include "status/WindowSeam.hpp"

namespace corv::app {

namespace {
// The values are matched to the sample's fields by position, so this order must follow the
// declaration of PositionSample.
realtraffic::PositionSample sampleOf(const sim::UserAircraftState& user) {
    return {user.pitch,          user.bank,     user.heading,  user.indicatedAltitude,
            user.groundVelocity, user.latitude, user.longitude};
}
}  // namespace

// The server's callbacks reach receivers_, which is created after server_. They must therefore not
// run during construction; the server is started later, through startPositionServer.
RealTrafficLink::RealTrafficLink(services::RunState& run, services::MessageLine& messages,
                                 status::DisplayState& display, status::WindowSeam& window,
                                 sim::SimulatorPort& simulator,
                                 std::function<void()> removeLiveTraffic,
                                 liveries::ReferenceData& referenceData)
    : run_(run),
      display_(display),
      window_(window),
      simulator_(simulator),
      server_(run, messages,
              realtraffic::PositionServer::Effects{
                  [this](bool connected) {
                      display_.update(
                          [connected](status::DisplaySnapshot& d) { d.rtConnected = connected; });
                      window_.repaintBand(status::Band::Status);
                  },
                  [this](const std::string& version) {
                      display_.update(
                          [&version](status::DisplaySnapshot& d) { d.rtVersionText = version; });
                      window_.repaintBand(status::Band::Status);
                  },
                  std::move(removeLiveTraffic), [this] { receivers_.resetRunState(); }}),
      receivers_(
          run, messages, referenceData.modelTable(), [this] { return run_.liveTickCount.load(); },
          realtraffic::ReceiverEffects{[this] { showReceiverStatus(); },
                                       [this](std::int32_t qnh) {
                                           // Only the snapshot is changed here; unlike the
                                           // server's callbacks, this one asks for no repaint.
                                           display_.update([qnh](status::DisplaySnapshot& d) {
                                               d.qnhHectopascal = qnh;
                                           });
                                       }}) {}

bool RealTrafficLink::waitForFirstConnection() {
    server_.connectFirstTime(location_);
    // The waiting flag is cleared only on success, so after a failed attempt the run still counts
    // as waiting.
    if (server_.connected()) run_.awaitingRealTraffic = false;
    return server_.connected();
}

void RealTrafficLink::sendSimTime() {
    server_.sendSimTime(simulator_.simulatorUnixMilliseconds());
}

void RealTrafficLink::sendUserPosition() {
    server_.sendPosition(location_, sampleOf(simulator_.userAircraft()));
}

void RealTrafficLink::setReferencePositionFromUser() {
    // One copy serves both arguments, so position and altitudes belong to the same moment.
    const sim::UserAircraftState user = simulator_.userAircraft();
    // The second argument is how far the altitude lies above the indicated one: 5200 ft against an
    // indicated 5000 gives 200, and a lower altitude gives a negative value.
    receivers_.setUserPosition({user.latitude, user.longitude},
                               user.altitudeFeet - user.indicatedAltitude);
}

std::int64_t RealTrafficLink::firstReportTime() const {
    return static_cast<std::int64_t>(receivers_.lastTimestamp());
}

void RealTrafficLink::runWatchdog() {
    // The watchdog judges by the connection state last written to the display, and the status is
    // redrawn only when it returns true.
    if (receivers_.runWatchdog(display_.snapshot().rtConnected)) showReceiverStatus();
}

void RealTrafficLink::showReceiverStatus() {
    const int weather = static_cast<int>(receivers_.weatherStatus());
    const int traffic = static_cast<int>(receivers_.trafficStatus());
    // Both states go in with one update, so a snapshot does not pair a new weather state with an
    // old traffic state.
    display_.update([weather, traffic](status::DisplaySnapshot& d) {
        d.weatherStatus = weather;
        d.trafficStatus = traffic;
    });
    window_.repaintBand(status::Band::Status);
}

}  // namespace corv::app

// The game launch's windows over the menu, bottom to top: the scheduled-game window and the
// too-late panel, the ready check, the countdown.
import QtQuick

Item {
    ScheduledGame { }
    ReadyCheck { }
    Countdown { }
}

// Presses and keys for the tray tests (tests/app/gnome-session.sh), from a
// pointer and keyboard made inside the compositor, as a remote desktop makes
// them, but without the remote desktop's indicator moving the top bar's icons.
// Served on the session bus as org.vantrel.TestInput. GNOME Shell 45 and later
// load extensions as modules; legacy/ holds the same for 43 and 44.
import Clutter from 'gi://Clutter';
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';

import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';

const INTERFACE = `<node><interface name="org.vantrel.TestInput">
  <method name="Press"><arg type="d" direction="in"/><arg type="d" direction="in"/><arg type="u" direction="in"/></method>
  <method name="Key"><arg type="u" direction="in"/></method>
</interface></node>`;
// A press and its release this far apart: closer, GNOME's click counting goes astray.
const HOLD_MS = 80;

// Runs the steps one after another, each after the pause before it.
function inTurn(steps, done) {
    const [pause, step] = steps.shift();
    GLib.timeout_add(GLib.PRIORITY_DEFAULT, pause, () => {
        step();
        if (steps.length > 0)
            inTurn(steps, done);
        else
            done();
        return GLib.SOURCE_REMOVE;
    });
}

// Clutter's process-wide backend went away in later releases; the stage's context holds it.
function seat() {
    const backend = global.stage.context?.get_backend?.() ?? Clutter.get_default_backend();
    return backend.get_default_seat();
}

class TestInput {
    constructor() {
        this._pointer = seat().create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
        this._keyboard = seat().create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
    }

    PressAsync([x, y, button], invocation) {
        const now = () => GLib.get_monotonic_time();
        inTurn([
            [0, () => this._pointer.notify_absolute_motion(now(), x, y)],
            [100, () => this._pointer.notify_button(now(), button, Clutter.ButtonState.PRESSED)],
            [HOLD_MS, () => this._pointer.notify_button(now(), button, Clutter.ButtonState.RELEASED)],
            [100, () => {}],
        ], () => invocation.return_value(null));
    }

    KeyAsync([keyval], invocation) {
        const now = () => GLib.get_monotonic_time();
        inTurn([
            [0, () => this._keyboard.notify_keyval(now(), keyval, Clutter.KeyState.PRESSED)],
            [HOLD_MS, () => this._keyboard.notify_keyval(now(), keyval, Clutter.KeyState.RELEASED)],
            [100, () => {}],
        ], () => invocation.return_value(null));
    }
}

export default class extends Extension {
    enable() {
        this._input = new TestInput();
        this._exported = Gio.DBusExportedObject.wrapJSObject(INTERFACE, this._input);
        this._exported.export(Gio.DBus.session, '/org/vantrel/TestInput');
        this._name = Gio.bus_own_name(Gio.BusType.SESSION, 'org.vantrel.TestInput', Gio.BusNameOwnerFlags.NONE,
            null, null, null);
    }

    disable() {
        Gio.bus_unown_name(this._name);
        this._exported.unexport();
        this._input = null;
    }
}

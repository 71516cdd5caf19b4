#!/bin/sh
# Runs a command headless: windows are off-screen surfaces and no X display is
# given, so a test that still reached for an X server fails instead of sharing one.
exec env -u DISPLAY RAVELIN_HEADLESS=1 "$@"

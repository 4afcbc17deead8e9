"""Event pictures (690 x 382, opaque): the key moments of the routes and of the year's end.

Each heroine's pictures live in their own module (events_aya, events_yuiko, events_shizuka); every
module has a registry() returning (folder, name, width, height, mode, function) like the others.
"""

import importlib

MODULES = ("events_aya", "events_yuiko", "events_shizuka")


def registry():
    items = []
    for name in MODULES:
        items += importlib.import_module(name).registry()
    return items

#!/usr/bin/env python3
"""launch.py LOG COMMAND...: writes the monotonic time of the launch to LOG, then becomes COMMAND."""
import os
import sys
import time

with open(sys.argv[1], "w") as f:
    f.write(f"{time.monotonic():.9f}\n")
os.execvp(sys.argv[2], sys.argv[2:])

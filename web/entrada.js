// Library of the dialogues' web build (emcc --js-library): a read of
// standard input that finds nothing typed yet waits for it, as a console
// does. The wait returns to the browser (Asyncify), which delivers what the
// page sends; Module.temEntrada and Module.esperaEntrada are the worker's
// (web/executor.js).
mergeInto(LibraryManager.library, {
  $leDescritor__deps: ['$SYSCALLS', '$FS'],
  $leDescritor: function(fd, iov, iovcnt, pnum) {
    try {
      const stream = SYSCALLS.getStreamFromFD(fd);
      const num = SYSCALLS.doReadv(stream, iov, iovcnt);
      HEAP32[pnum >> 2] = num;
      return 0;
    } catch (e) {
      if (!(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
  },

  fd_read__deps: ['$leDescritor', '$Asyncify'],
  fd_read__sig: 'iiiii',
  fd_read: function(fd, iov, iovcnt, pnum) {
    // On the way back from a wait Asyncify calls this again, and the wait
    // must be resumed, not begun anew.
    if (fd === 0 && (Asyncify.state !== Asyncify.State.Normal || !Module.temEntrada())) {
      return Asyncify.handleSleep(function(acorda) {
        Module.esperaEntrada(function() {
          acorda(leDescritor(fd, iov, iovcnt, pnum));
        });
      });
    }
    return leDescritor(fd, iov, iovcnt, pnum);
  },
});

# Installs the three Bullet libraries the engine links (LinearMath, BulletCollision,
# BulletDynamics) and their headers into PREFIX, laid out as Debian's libbullet-dev lays them out
# (include/bullet/..., so the desktop and web builds include the same paths).
foreach(var SRC BIN PREFIX)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "bullet-install.cmake needs -D${var}=...")
  endif()
endforeach()
file(MAKE_DIRECTORY ${PREFIX}/lib ${PREFIX}/include/bullet)
foreach(lib LinearMath BulletCollision BulletDynamics)
  file(GLOB archive ${BIN}/src/${lib}/lib${lib}.a)
  if(NOT archive)
    message(FATAL_ERROR "lib${lib}.a was not built in ${BIN}/src/${lib}")
  endif()
  file(COPY ${archive} DESTINATION ${PREFIX}/lib)
  file(COPY ${SRC}/src/${lib} DESTINATION ${PREFIX}/include/bullet
       FILES_MATCHING PATTERN "*.h" PATTERN "CMakeFiles" EXCLUDE)
endforeach()
file(COPY ${SRC}/src/btBulletCollisionCommon.h ${SRC}/src/btBulletDynamicsCommon.h
     DESTINATION ${PREFIX}/include/bullet)

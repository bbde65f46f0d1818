<?xml version="1.0" encoding="UTF-8"?>
<tileset name="background" tilewidth="32" tileheight="32" tilecount="6" columns="0">
   <tile id="0"><properties><property name="id" value="1"/></properties><image width="32" height="32" source="pic/1.jpg"/></tile>
   <tile id="1"><properties><property name="id" value="2"/></properties><image width="32" height="32" source="pic/2.jpg"/></tile>
   <tile id="2"><properties><property name="id" value="3"/></properties><image width="32" height="32" source="pic/3.jpg"/></tile>
   <tile id="3"><properties><property name="id" value="4"/></properties><image width="32" height="32" source="pic/4.jpg"/></tile>
   <tile id="4"><properties><property name="id" value="5"/></properties><image width="32" height="32" source="pic/5.jpg"/></tile>
   <tile id="5"><properties><property name="id" value="6"/></properties><image width="32" height="32" source="pic/6.jpg"/></tile>
  </tileset>
